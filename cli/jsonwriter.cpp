#include "jsonwriter.h"

#include "codepage1252.h"
#include "textescapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>

namespace norix::cli {

namespace {

constexpr char Hex[] = "0123456789abcdef";

// Room for a document of a design run on one line; the indented form
// grows once.
constexpr std::size_t DocumentSize = 64 * 1024;

} // namespace

JsonWriter::JsonWriter(std::ostream& out, bool compact) : m_out(out), m_compact(compact) {
    m_text.resize(DocumentSize);
    m_hasItems.reserve(8);
}

void JsonWriter::grow(std::size_t count) {
    m_text.resize(std::max(2 * m_text.size(), m_size + count));
}

void JsonWriter::put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    m_size += text.size();
}

void JsonWriter::flush() {
    if (m_size == 0)
        return;
    m_out.write(m_text.data(), static_cast<std::streamsize>(m_size));
    m_size = 0;
}

void JsonWriter::newline() {
    if (m_compact)
        return;
    const std::size_t indent = static_cast<std::size_t>(m_depth) * 2;
    char* at = room(indent + 1);
    *at = '\n';
    std::memset(at + 1, ' ', indent);
    m_size += indent + 1;
}

void JsonWriter::separate() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItems.empty()) {
        if (m_hasItems.back())
            put(',');
        m_hasItems.back() = true;
        newline();
    }
}

void JsonWriter::beginObject() {
    separate();
    put('{');
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endObject() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        newline();
    put('}');
    if (m_hasItems.empty()) {
        put('\n');
        flush();
    }
}

void JsonWriter::beginArray() {
    separate();
    put('[');
    m_hasItems.push_back(false);
    ++m_depth;
}

void JsonWriter::endArray() {
    --m_depth;
    const bool had = m_hasItems.back();
    m_hasItems.pop_back();
    if (had)
        newline();
    put(']');
    if (m_hasItems.empty())
        flush();
}

void JsonWriter::numbers(std::initializer_list<double> values) {
    separate();
    put('[');
    ++m_depth;
    bool first = true;
    for (double number : values) {
        if (!first)
            put(',');
        first = false;
        newline();
        appendNumber(number);
    }
    --m_depth;
    if (!first)
        newline();
    put(']');
    if (m_hasItems.empty())
        flush();
}

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    put(m_compact ? ":" : ": ");
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
}

// Control characters are escaped, those of the C1 range and DEL too (a
// terminal showing the document would obey them); a byte that begins no
// valid UTF-8 sequence is the Windows-1252 character of that byte.
void JsonWriter::writeString(std::string_view text) {
    put('"');
    const auto escape = [&](unsigned char c) {
        put("\\u00");
        put(Hex[c >> 4]);
        put(Hex[c & 0xF]);
    };
    const auto plain = [](unsigned char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (plain(c)) {
            // A run of characters that need no escape goes in one piece.
            std::size_t end = at + 1;
            while (end < text.size() && plain(static_cast<unsigned char>(text[end])))
                ++end;
            put(text.substr(at, end - at));
            at = end;
            continue;
        }
        switch (c) {
        case '"':
            put("\\\"");
            break;
        case '\\':
            put("\\\\");
            break;
        case '\n':
            put("\\n");
            break;
        case '\r':
            put("\\r");
            break;
        case '\t':
            put("\\t");
            break;
        default:
            if (c < 0x80) {
                escape(c);
                break;
            }
            const std::size_t length = ValidUtf8Length(text.substr(at));
            if (length == 0) {
                const std::string character = Windows1252ToUtf8(text.substr(at, 1));
                if (static_cast<unsigned char>(character[0]) == 0xC2 &&
                    static_cast<unsigned char>(character[1]) < 0xA0)
                    escape(static_cast<unsigned char>(character[1])); // an undefined byte: C1
                else
                    put(character);
                ++at;
                continue;
            }
            if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0)
                escape(static_cast<unsigned char>(text[at + 1]));
            else
                put(text.substr(at, length));
            at += length;
            continue;
        }
        ++at;
    }
    put('"');
}

void JsonWriter::appendNumber(double number) {
    if (!std::isfinite(number)) {
        put("null");
        return;
    }
    // A third of a design's numbers are whole (mains voltages, turns, part
    // values); below 100000 their digits are their shortest form, and
    // writing them as integers takes a fraction of the time.
    if (number == std::trunc(number) && std::fabs(number) < 100000 &&
        !(number == 0 && std::signbit(number))) {
        char* at = room(7);
        const auto whole = static_cast<int>(number);
        m_size = static_cast<std::size_t>(std::to_chars(at, at + 7, whole).ptr - m_text.data());
        return;
    }
    constexpr std::size_t longest = 24; // -1.2345678901234567e-308
    char* at = room(longest);
    m_size = static_cast<std::size_t>(std::to_chars(at, at + longest, number).ptr - m_text.data());
}

void JsonWriter::value(double number) {
    separate();
    appendNumber(number);
}

void JsonWriter::value(int number) {
    separate();
    char* at = room(12);
    m_size = static_cast<std::size_t>(std::to_chars(at, at + 12, number).ptr - m_text.data());
}

void JsonWriter::value(bool flag) {
    separate();
    put(flag ? "true" : "false");
}

void JsonWriter::null() {
    separate();
    put("null");
}

} // namespace norix::cli
