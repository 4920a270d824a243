#pragma once
// Project files are 8-bit Windows-1252 text on disk; inside the program every
// text is UTF-8. These two conversions are the only place the code page lives.

#include <string>
#include <string_view>

namespace norix {

// Every byte has a character: the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, so that they survive a read and a write unchanged.
std::string Windows1252ToUtf8(std::string_view bytes);

// A character that Windows-1252 cannot hold, and every byte of a malformed
// UTF-8 sequence, becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

} // namespace norix
