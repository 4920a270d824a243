#include "standardvalues.h"

#include <gtest/gtest.h>

using namespace norix;

namespace {

struct RoundCase {
    double x;
    double expected;
};

struct LadderCase {
    Pot1Ladder ladder;
    double x;
    double expected;
};

} // namespace

TEST(CompeRoundE12, RoundsUpToTheSeriesAndLeavesValuesOutsideItsRange) {
    const RoundCase cases[] = {
        {0.82, 0.82},
        {0.83, 1},
        {8.21, 10},
        {821000, 821000},
        {0.05, 0.05},
        {0.1, 0.1},
        {0.100001, 0.12},
        {-5, -5},
        {0, 0},
        {820000, 820000},
        {819999, 820000},
        {680001, 820000},
        {65.04, 68},
        {1950, 2200},
        {914.7, 1000},
        {1000, 1000},
        {1000.0001, 1200},
        {3.3, 3.3},
        {3.31, 3.9},
        {390, 390},
        // series values whose decade products miss the decimal stay themselves
        {1.8, 1.8},
        {4.7, 4.7},
        {5.6, 5.6},
        {4.65, 4.7},
        {5600, 5600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CompeRoundE12(c.x), c.expected);
    }
}

TEST(Pot1LadderValue, StepsUpAndLeavesValuesBelowTheFirstOrAboveTheLastStep) {
    const LadderCase cases[] = {
        {Pot1Ladder::R3, 99, 99},       {Pot1Ladder::R3, 100, 470},
        {Pot1Ladder::R3, 250, 470},     {Pot1Ladder::R3, 470, 470},
        {Pot1Ladder::R3, 470.005, 560}, {Pot1Ladder::R3, 1055, 1200},
        {Pot1Ladder::R3, 68000, 68000}, {Pot1Ladder::R3, 70000, 70000},
        {Pot1Ladder::C5, 0.05, 0.05},   {Pot1Ladder::C5, 0.1, 2.2},
        {Pot1Ladder::C5, 2.21, 2.7},    {Pot1Ladder::C5, 54.2, 56},
        {Pot1Ladder::C5, 56.1, 56.1},   {Pot1Ladder::C6, 9.9, 9.9},
        {Pot1Ladder::C6, 10, 12},       {Pot1Ladder::C6, 15.5, 22}, // no 18 nF step
        {Pot1Ladder::C6, 330.5, 470},                               // no 390 nF step
        {Pot1Ladder::C6, 1625, 1800},   {Pot1Ladder::C6, 4700, 4700},
        {Pot1Ladder::C6, 4701, 4701},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ladder " << static_cast<int>(c.ladder) << " x " << c.x);
        EXPECT_DOUBLE_EQ(Pot1LadderValue(c.ladder, c.x), c.expected);
    }
}
