#include "loopmodel.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace norix;

TEST(SweepFrequencies, RunFromOneHertzTo20095InFourStepSizes) {
    const auto& f = SweepFrequencies();
    ASSERT_EQ(f.size(), 270u);
    const std::vector<double> head(f.begin(), f.begin() + 4);
    EXPECT_EQ(head, (std::vector<double>{1, 5, 10, 15}));
    EXPECT_EQ(f[19], 95);     // last 5 Hz step
    EXPECT_EQ(f[20], 145);    // first 50 Hz step
    EXPECT_EQ(f[219], 10095); // last 50 Hz step
    EXPECT_EQ(f[220], 10295); // first 200 Hz step
    EXPECT_EQ(f[269], 20095);
}

TEST(FindCrossover, TakesTheGainNearestZeroAndTheLowerFrequencyOnATie) {
    struct Case {
        const char* name;
        std::vector<SweepPoint> points;
        std::optional<double> frequency;
    };
    const Case cases[] = {
        {"nearest zero from either side",
         {{1, 30, 10}, {5, 2, 20}, {10, -0.5, 30}, {15, -4, 40}},
         10},
        {"equal distances: the lower frequency",
         {{1, 30, 0}, {100, -1.5, 0}, {200, 1.5, 0}, {300, 1.5, 0}},
         100},
        {"no points", {}, std::nullopt},
        {"every gain a million dB away", {{1, 1e6, 0}, {5, -2e6, 0}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crossover = FindCrossover(c.points);
        ASSERT_EQ(crossover.has_value(), c.frequency.has_value());
        if (crossover) {
            EXPECT_EQ(crossover->frequency, *c.frequency);
        }
    }
}

TEST(SweepLoop, LeavesOutPointsThatHaveNoValueInsteadOfFailing) {
    // A zero C6 makes the R3-C6 corner infinite: no point can be computed.
    LoopComponents broken;
    broken.R3 = 1000;
    broken.C5 = 68e-9;
    const auto pass = SweepLoop(LoopTopology::Primary, PowerStage{16.4, 36.2, 2449.8}, broken);
    EXPECT_TRUE(pass.points.empty());
    EXPECT_FALSE(pass.crossover);
}
