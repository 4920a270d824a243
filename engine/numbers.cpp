#include "numbers.h"

#include "checkedmath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace norix {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsEmptyEntry(std::string_view text) {
    return text.empty() || text == " ";
}

std::optional<double> TryToNumber(std::string_view text, const NumberLocale& locale) {
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;

    // The number as from_chars reads it: digits with "." for the separator,
    // after a "0" (from_chars wants a digit before the point, and a leading
    // zero changes no value); the sign is put back afterwards. A short text,
    // as every field holds, is written on the stack.
    constexpr std::size_t ShortText = 64;
    char onStack[ShortText];
    std::string longText;
    char* const body =
        text.size() < ShortText ? onStack : (longText.resize(text.size() + 1), longText.data());
    char* out = body;
    *out++ = '0';

    std::size_t pos = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        pos = 1;
    bool seenDecimal = false;
    bool seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isDigit(c)) {
            *out++ = c;
            seenDigit = true;
        } else if (c == locale.decimal && !seenDecimal) {
            *out++ = '.';
            seenDecimal = true;
        } else if (c == locale.group && !seenDecimal) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars(body, out, value);
    if (error != std::errc() || end != out || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

double ToNumber(std::string_view text, const NumberLocale& locale) {
    const auto value = TryToNumber(text, locale);
    if (!value)
        throw StepFailed("text is not a number: \"" + std::string(text) + "\"");
    return *value;
}

std::string FormatMasked(double value, std::string_view mask, const NumberLocale& locale) {
    Finite(value);
    const auto point = mask.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : mask.size() - point - 1;

    // The decimal the general form shows: 15 significant digits. Rounding that
    // decimal, rather than the binary double, keeps the mask from ever
    // contradicting the general form (8.025 shows as 8.03, not 8.02).
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto exponentAt = scientific.find('e');
    int exponent = 0;
    const auto exponentText = scientific.substr(exponentAt + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    // The integer digits followed by the fraction's, in one run of digits
    // after a free place for the carry of the rounding: the first
    // significant digit stands for 10^exponent. A double's exponent keeps
    // both within 310 and 340 digits.
    char digits[2 + 310 + 340];
    char* const first = digits + 1;
    char* end = first;
    std::size_t integerCount = 1;
    if (exponent < 0)
        end = std::fill_n(end, static_cast<std::size_t>(-exponent),
                          '0'); // "0" and the zeros after the point
    else
        integerCount = static_cast<std::size_t>(exponent) + 1;
    for (char c : scientific.substr(0, exponentAt))
        if (isDigit(c))
            *end++ = c;
    if (static_cast<std::size_t>(end - first) < integerCount) {
        std::fill(end, first + integerCount, '0');
        end = first + integerCount;
    }
    char* begin = first;

    if (static_cast<std::size_t>(end - begin) - integerCount > decimals) {
        // Halves away from zero: the sign is put back afterwards.
        const bool roundUp = begin[integerCount + decimals] >= '5';
        end = begin + integerCount + decimals;
        if (roundUp) {
            char* at = end;
            while (at != begin && *(at - 1) == '9')
                *--at = '0';
            if (at == begin) {
                *--begin = '1';
                ++integerCount;
            } else {
                ++*(at - 1);
            }
        }
    }
    char* const decimalPoint = begin + integerCount;
    while (end != decimalPoint && *(end - 1) == '0')
        --end;
    char* integerBegin = begin;
    while (integerBegin != decimalPoint && *integerBegin == '0')
        ++integerBegin;

    std::string text;
    text.reserve(static_cast<std::size_t>(end - integerBegin) + 2);
    if (value < 0 && !(integerBegin == decimalPoint && end == decimalPoint))
        text += '-';
    text.append(integerBegin, decimalPoint);
    text += locale.decimal;
    text.append(decimalPoint, end);
    return text;
}

std::string FormatGeneral(double value, const NumberLocale& locale) {
    Finite(value);
    if (value == 0.0)
        return "0";
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, written.ptr);
    for (char& c : text) {
        if (c == '.')
            c = locale.decimal;
        else if (c == 'e')
            c = 'E';
    }
    return text;
}

std::string FormatStr(double value) {
    const std::string general = FormatGeneral(value, NumberLocale::point());
    return value >= 0.0 ? " " + general : general;
}

std::int16_t RoundInt16(double value) {
    Finite(value);
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        throw StepFailed("value does not fit a 16-bit whole number");
    return static_cast<std::int16_t>(rounded);
}

double IntPart(double value) {
    return std::floor(value);
}

bool NeedsSeparatorRepair(std::string_view text, const NumberLocale& locale) {
    const auto value = TryToNumber(text, locale);
    if (!value)
        return true;
    const std::string general = FormatGeneral(*value, locale);
    return text != general && text != general + " ";
}

std::string SwapDecimalSeparator(std::string_view text, SwapOrder order) {
    std::string swapped(text);
    const char first = order == SwapOrder::CommaFirst ? ',' : '.';
    const char second = order == SwapOrder::CommaFirst ? '.' : ',';
    if (auto at = swapped.find(first); at != std::string::npos)
        swapped[at] = second;
    else if (auto at2 = swapped.find(second); at2 != std::string::npos)
        swapped[at2] = first;
    return swapped;
}

} // namespace norix
