#pragma once
// Number conventions of the design records.
//
// Inputs live as the texts the engineer typed; results are written as texts
// with fixed masks or in the general form, and several steps read a result
// back from its shown text, so display rounding is part of the computation.
// Every conversion takes an explicit NumberLocale: the desktop program builds
// it from the system locale, the command-line tool from "." or --decimal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norix {

struct NumberLocale {
    char decimal = '.';
    char group = ',';

    static constexpr NumberLocale point() { return {'.', ','}; }
    static constexpr NumberLocale comma() { return {',', '.'}; }
    bool operator==(const NumberLocale&) const = default;
};

// A field counts as not filled in when its text is "" or a single blank.
bool IsEmptyEntry(std::string_view text);

// Text to number in the locale: blanks around the text are ignored; an
// optional sign, digits and at most one decimal separator; the group
// separator is ignored wherever it stands before the decimal separator.
// "", " ", a lone separator and anything else give no value.
std::optional<double> TryToNumber(std::string_view text, const NumberLocale& locale);

// The same, for the computing steps: an unreadable text throws StepFailed.
double ToNumber(std::string_view text, const NumberLocale& locale);

// Writes a value with one of the masks "###.##", "###.#" or "#.##": rounded
// to the mask's decimals, no leading zero (0.45 gives ".45"), trailing zeros
// dropped but the separator always written (1 gives "1."). The value is
// taken as the decimal its general form shows (15 significant digits) and a
// half rounds away from zero, as a calculator does: 2.675 gives "2.68",
// 0.005 gives ".01", and anything below 0.005 gives the lone separator.
// A non-finite value throws StepFailed.
std::string FormatMasked(double value, std::string_view mask, const NumberLocale& locale);

// Up to 15 significant digits, no trailing zeros, no separator for a whole
// number, a leading zero between -1 and 1 ("0.8"). Non-finite: StepFailed.
std::string FormatGeneral(double value, const NumberLocale& locale);

// The general form with "." whatever the locale, and one leading blank for a
// value of zero or more (" 47", " 0.5", "-3").
std::string FormatStr(double value);

// Nearest whole number, exact halves to the even neighbour (2.5 gives 2);
// outside -32768..32767 (or not finite) throws StepFailed.
std::int16_t RoundInt16(double value);

// The largest whole number not above the value.
double IntPart(double value);

// The format-back test of the decimal fields: true when the text differs both
// from the general form of its value and from that form followed by one
// blank. A text that cannot be read at all needs repair too.
bool NeedsSeparatorRepair(std::string_view text, const NumberLocale& locale);

enum class SwapOrder {
    CommaFirst, // the first "," becomes "."; else the first "." becomes ","
    PointFirst, // the first "." becomes ","; else the first "," becomes "."
};

// Changes at most one character; a text without either separator is unchanged.
std::string SwapDecimalSeparator(std::string_view text, SwapOrder order);

} // namespace norix
