/*
 * Checks how texts are read as numbers and numbers written as texts under a decimal point or a
 * decimal comma, and how rounding, separator repair and the checked arithmetic behave at their
 * edges. Most tests walk a local table and name the current row through SCOPED_TRACE. Failure has
 * two faces: TryToNumber returns an empty optional, while ToNumber, FormatMasked, RoundInt16 and
 * the checked functions throw StepFailed, which attempt turns into false. The tests share only the
 * two constant locales, so they can run in any order.
 */
#include "checkedmath.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace norix;

namespace {

const NumberLocale Point = NumberLocale::point();
const NumberLocale Comma = NumberLocale::comma();

// An empty expected value asks for both refusals: no value from TryToNumber and StepFailed from
// ToNumber.
struct ReadCase {
    const char* text;
    NumberLocale locale;
    std::optional<double> expected;
};

} // namespace

// Group separators are dropped wherever they stand before the decimal separator, not just between
// thousands, so "1,5" under the point reads as 15. After the decimal separator they refuse the
// text, as in "1.5,0". Blanks are allowed around the number but not inside it.
TEST(ToNumber, ReadsTextsInTheLocaleAndRefusesTheRest) {
    const ReadCase cases[] = {
        {"12.5", Point, 12.5},
        {" 12.5 ", Point, 12.5},
        {"", Point, std::nullopt},
        {" ", Point, std::nullopt},
        {"1,5", Point, 15},
        {"1,000.5", Point, 1000.5},
        {".", Point, std::nullopt},
        {",", Point, std::nullopt},
        {"-3", Point, -3},
        {"+3", Point, 3},
        {"1.2.3", Point, std::nullopt},
        {"12a", Point, std::nullopt},
        {".51", Point, 0.51},
        {"1.", Point, 1},
        {"1.5,0", Point, std::nullopt},
        {"-", Point, std::nullopt},
        {"1 2", Point, std::nullopt},
        {"1e5", Point, std::nullopt},
        // with "," as the decimal separator a typed point is a group separator
        {"12.5", Comma, 125},
        {"0.80", Comma, 80},
        {"0,8", Comma, 0.8},
        {",51", Comma, 0.51},
        {"1,", Comma, 1},
        {",", Comma, std::nullopt},
        {"1.000,25", Comma, 1000.25},
        {"1,2,3", Comma, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" decimal '" + c.locale.decimal + "'");
        // The optionals compare both presence and exact value, so "0,8" must give the very double
        // that the literal 0.8 gives.
        EXPECT_EQ(TryToNumber(c.text, c.locale), c.expected);
        if (c.expected)
            EXPECT_EQ(ToNumber(c.text, c.locale), *c.expected);
        else
            EXPECT_THROW(ToNumber(c.text, c.locale), StepFailed);
    }
}

struct MaskCase {
    double value;
    const char* mask;
    const char* pointText;
    const char* commaText;
};

// Rounding has two stages: first to fifteen significant digits, then to the decimals of the mask.
// 8.024999999999999 has sixteen digits, becomes 8.025 in the first stage and ends as 8.03, while
// 8.02499999999 survives the first stage and ends as 8.02. A zero before the separator is not
// written, and a value that rounds to nothing loses its sign too, so -0.001 gives a lone
// separator.
TEST(FormatMasked, RoundsDropsTrailingZerosAndAlwaysWritesTheSeparator) {
    const MaskCase cases[] = {
        // A half as the general form shows it rounds away from zero, whether
        // or not the double holds that decimal exactly.
        {0.005, "#.##", ".01", ",01"},
        {8.025, "#.##", "8.03", "8,03"},
        {8.024999999999999, "#.##", "8.03", "8,03"}, // general form 8.025
        {0.655, "#.##", ".66", ",66"},
        {2.675, "#.##", "2.68", "2,68"},
        {0.0049, "#.##", ".", ","},
        {0.004, "#.##", ".", ","},
        {8.02499999999, "#.##", "8.02", "8,02"}, // a shown decimal below the half
        {0.999, "#.##", "1.", "1,"},
        {0.45, "#.##", ".45", ",45"},
        {100.0 / 195.0, "#.##", ".51", ",51"},
        {0.125, "#.##", ".13", ",13"},
        {-0.125, "#.##", "-.13", "-,13"},
        {4.7, "###.##", "4.7", "4,7"},
        {1, "###.##", "1.", "1,"},
        {2200, "###.##", "2200.", "2200,"},
        {100, "###.#", "100.", "100,"},
        {100.2083, "###.#", "100.2", "100,2"},
        {12345.678, "#.##", "12345.68", "12345,68"},
        {-1.256, "#.##", "-1.26", "-1,26"},
        {-2.675, "#.##", "-2.68", "-2,68"},
        {1e-300, "###.##", ".", ","},
        {99.995, "###.##", "100.", "100,"},
        {-0.001, "#.##", ".", ","},
        {0, "###.##", ".", ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatMasked(c.value, c.mask, Point), c.pointText);
        EXPECT_EQ(FormatMasked(c.value, c.mask, Comma), c.commaText);
    }
}

// Texts are read and numbers written in fixed buffers for the common case:
// texts around the buffer's size and the double's extremes still come out whole.
TEST(NumberTexts, LongTextsAndTheExtremesOfADouble) {
    for (std::size_t length : {62, 63, 64, 65, 300}) {
        // The sign and "1.5" take four characters, so filling with length - 4 zeros makes the text
        // exactly length characters long.
        const std::string text = "-" + std::string(length - 4, '0') + "1.5";
        SCOPED_TRACE(text.size());
        EXPECT_EQ(TryToNumber(text, Point), -1.5);
        // The bad letter stands at the very end, so a reader that stopped at its buffer's size
        // would wrongly accept the text.
        EXPECT_EQ(TryToNumber(text + "x", Point), std::nullopt);
    }
    const double largest = std::numeric_limits<double>::max();
    // The largest double has 309 digits before the separator: the fifteen significant ones and 294
    // zeros.
    EXPECT_EQ(FormatMasked(largest, "#.##", Point),
              "179769313486232" + std::string(294, '0') + ".");
    EXPECT_EQ(FormatMasked(-largest, "#.##", Comma),
              "-179769313486232" + std::string(294, '0') + ",");
    const double smallest = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(FormatMasked(smallest, "#.##", Point), ".");
    // The first significant digit is the 324th decimal, so 323 zeros come before the fifteen
    // digits. That uses 338 of the 340 places, and the two left over are dropped as trailing
    // zeros.
    EXPECT_EQ(FormatMasked(smallest, "#." + std::string(340, '#'), Point),
              "." + std::string(323, '0') + "494065645841247");
    // Rounding carries through all the nines into a place that held a zero.
    EXPECT_EQ(FormatMasked(9.99999999999999e-5, "#.####", Point), ".0001");
}

TEST(FormatMasked, ALoneSeparatorCannotBeReadBack) {
    const std::string shown = FormatMasked(0.004, "#.##", Comma);
    EXPECT_EQ(TryToNumber(shown, Comma), std::nullopt);
    // An infinite value has no digits to show and fails the step instead of giving a text.
    EXPECT_THROW(FormatMasked(1.0 / 0.0, "#.##", Point), StepFailed);
}

// FormatStr takes no locale: it writes a point in every case here and puts a blank where a
// negative number has its minus.
TEST(FormatGeneralAndStr, WriteFifteenDigitsWithALeadingZero) {
    struct Case {
        double value;
        const char* general;
        const char* generalComma;
        const char* str;
    };
    const Case cases[] = {
        {46, "46", "46", " 46"},
        {8.382, "8.382", "8,382", " 8.382"},
        {0.8, "0.8", "0,8", " 0.8"},
        {-0.5, "-0.5", "-0,5", "-0.5"},
        {0.1 + 0.2, "0.3", "0,3", " 0.3"},
        {551.25, "551.25", "551,25", " 551.25"},
        {0, "0", "0", " 0"},
        {-3, "-3", "-3", "-3"},
        {120.62380952380952, "120.62380952381", "120,62380952381", " 120.62380952381"},
        {1e20, "1E+20", "1E+20", " 1E+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatGeneral(c.value, Point), c.general);
        EXPECT_EQ(FormatGeneral(c.value, Comma), c.generalComma);
        EXPECT_EQ(FormatStr(c.value), c.str);
    }
}

// Stored designs and printed reports hold the C library's %.15g digits: the
// general form must keep writing exactly those, for values of every size.
TEST(FormatGeneralAndStr, WriteTheDigitsOfTheEstablishedResults) {
    // The fixed seed repeats the same random sequence on every run, so a failing value can be
    // found again.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> values = {0.005, 2.675, 8.025, 1e15, 999999999999999.5, 1e-5, 4.35e-7};
    for (int i = 0; i < 20000; ++i)
        values.push_back((i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random)));
    // Sums such as 0.25 + 0.005 carry binary rounding errors that fifteen digits have to hide.
    for (int i = 0; i < 2000; ++i)
        values.push_back(i / 8.0 + 0.005);
    for (double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", value);
        std::string text = expected;
        // The exponent letter is the one difference allowed. snprintf writes a point in the
        // default C locale, which is why the comparison uses Point.
        std::replace(text.begin(), text.end(), 'e', 'E');
        // ASSERT stops at the first mismatch; otherwise one fault could report thousands of
        // values.
        ASSERT_EQ(FormatGeneral(value, Point), text) << expected;
    }
}

// The range applies to the rounded result. 32767.5 goes to the even 32768 and fails, while
// -32768.5 goes to the even -32768 and still fits.
TEST(RoundInt16, RoundsHalvesToEvenAndFailsOutsideTheRange) {
    EXPECT_EQ(RoundInt16(2.5), 2);
    EXPECT_EQ(RoundInt16(3.5), 4);
    EXPECT_EQ(RoundInt16(-2.5), -2);
    EXPECT_EQ(RoundInt16(100.208), 100);
    EXPECT_EQ(RoundInt16(32767.4), 32767);
    EXPECT_EQ(RoundInt16(-32768.5), -32768);
    EXPECT_THROW(RoundInt16(32767.5), StepFailed);
    EXPECT_THROW(RoundInt16(-32768.6), StepFailed);
    EXPECT_THROW(RoundInt16(0.0 / 0.0), StepFailed);
}

// The negative case separates a floor from cutting off the decimals, which would give 0 for -0.5.
TEST(IntPart, TakesTheFloor) {
    EXPECT_EQ(IntPart(2.9), 2);
    EXPECT_EQ(IntPart(-0.5), -1);
    EXPECT_EQ(IntPart(17), 17);
}

TEST(SeparatorRepair, FormatBackTestAndSwap) {
    struct Case {
        const char* text;
        NumberLocale locale;
        bool needsRepair;
    };
    // A text needs repair when reading it and writing it back gives another text, or when it
    // cannot be read. One trailing blank is tolerated.
    const Case cases[] = {
        {"0,8", Comma, false},  {"0,8 ", Comma, false}, {"0.8", Comma, true},
        {"0,80", Comma, true},  {"12.5", Comma, true},  {"0.8", Point, false},
        {"12.5", Point, false}, {"0.80", Point, true},  {".8", Point, true},
        {",", Point, true},     {"", Point, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NeedsSeparatorRepair(c.text, c.locale), c.needsRepair);
    }

    // One character is exchanged per call. The order says which separator is looked for first; the
    // other is tried only when that one is absent, so "1,2,3" with PointFirst changes its first
    // comma.
    EXPECT_EQ(SwapDecimalSeparator("0.8", SwapOrder::CommaFirst), "0,8");
    EXPECT_EQ(SwapDecimalSeparator("0,80", SwapOrder::CommaFirst), "0.80");
    EXPECT_EQ(SwapDecimalSeparator("1,2.3", SwapOrder::CommaFirst), "1.2.3");
    EXPECT_EQ(SwapDecimalSeparator("1,2.3", SwapOrder::PointFirst), "1,2,3");
    EXPECT_EQ(SwapDecimalSeparator("1,2,3", SwapOrder::PointFirst), "1.2,3");
    EXPECT_EQ(SwapDecimalSeparator("12", SwapOrder::PointFirst), "12");
}

TEST(SeparatorRepair, CommaLocaleRepairsAPointButNotATrailingZeroText) {
    // 0.8 typed with a point reads as 8, formats as 8, and is repaired to 0,8.
    EXPECT_EQ(ToNumber("0.8", Comma), 8);
    const std::string repaired = SwapDecimalSeparator("0.8", SwapOrder::CommaFirst);
    // The repaired text passes the test itself, so a second pass would not swap it back.
    EXPECT_FALSE(NeedsSeparatorRepair(repaired, Comma));
    EXPECT_EQ(ToNumber(repaired, Comma), 0.8);
    // 0,80 fails the format-back test, is swapped to 0.80 and reads as 80.
    EXPECT_EQ(ToNumber(SwapDecimalSeparator("0,80", SwapOrder::CommaFirst), Comma), 80);
}

// Results that plain floating point would give as infinity or NaN throw here, including the
// overflow of Exp(1000).
TEST(CheckedMath, DomainErrorsFailTheStepAndAttemptSwallowsThem) {
    EXPECT_THROW(Div(1, 0), StepFailed);
    EXPECT_THROW(Sqrt(-1), StepFailed);
    EXPECT_THROW(Log(0), StepFailed);
    EXPECT_THROW(Exp(1000), StepFailed);
    EXPECT_THROW(Pow(0, -1), StepFailed);
    EXPECT_DOUBLE_EQ(Sqrt(4), 2);

    double kept = 7;
    EXPECT_FALSE(attempt([&] {
        // The throw leaves the lambda before the assignment, so kept still holds its old value.
        const double fresh = Sqrt(-1);
        kept = fresh;
    }));
    EXPECT_EQ(kept, 7);
    EXPECT_TRUE(attempt([&] { kept = Div(1, 4); }));
    EXPECT_EQ(kept, 0.25);
}
