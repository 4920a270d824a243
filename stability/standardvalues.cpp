/*
 * Rounds a component value up by scanning an ascending table for the first entry not below it. The
 * E12 rounding scans the catalogue's E12Series, the POT1 ladders the tables here. A value outside
 * its table's range comes back as it was, so a result need not be a standard value.
 */
#include "standardvalues.h"

#include "catalogue.h"

#include <array>
#include <span>

namespace norix {

namespace {

constexpr std::array<double, 27> R3Steps = {
    470,  560,  680,   820,   1000,  1200,  1500,  1800,  2200,  2700,  3300,  3900,  4700, 5600,
    6800, 8200, 10000, 12000, 15000, 18000, 22000, 27000, 33000, 39000, 47000, 56000, 68000};
constexpr std::array<double, 18> C5Steps = {2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10,
                                            12,  15,  18,  22,  27,  33,  39,  47,  56};
constexpr std::array<double, 30> C6Steps = {
    12,  15,  22,  27,  33,  39,  47,   56,   68,   82,   100,  120,  150,  180,  220,
    270, 330, 470, 560, 680, 820, 1000, 1200, 1500, 1800, 2200, 2700, 3300, 3900, 4700};

// The first match is the right one only while the steps ascend. For R3, with low at 100, 100 gives
// 470, 600 gives 680 and 99 stays 99.
double onLadder(double x, double low, std::span<const double> steps) {
    if (x < low || x > steps.back())
        return x;
    for (double step : steps)
        if (x <= step)
            return step;
    // Only a NaN gets here, as it fails every comparison above.
    return x;
}

} // namespace

double CompeRoundE12(double x) {
    // The series as decimals: a product such as 10 * 0.18 falls just below
    // 1.8, so 1.8 itself would round up to 2.2.
    if (!(x > E12Series.front()) || x > E12Series.back())
        return x;
    for (double value : E12Series)
        if (x <= value)
            return value;
    return x;
}

double Pot1LadderValue(Pot1Ladder ladder, double x) {
    switch (ladder) {
    case Pot1Ladder::R3:
        return onLadder(x, 100, R3Steps);
    case Pot1Ladder::C5:
        return onLadder(x, 0.1, C5Steps);
    case Pot1Ladder::C6:
        return onLadder(x, 10, C6Steps);
    }
    return x;
}

} // namespace norix
