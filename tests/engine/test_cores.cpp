// The magnetics catalogue: the cores against their published effective
// parameters and the method's own areas, the coil formers' winding space,
// the typed core names, and the grades' loss fits against the published
// loss figures they were fitted through.

#include "cores.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norix {
namespace {

TEST(CoreGeometry, PublishedEffectiveParameters) {
    // IEC 60205 effective parameters of the standard cores as published.
    struct Case {
        int index;
        const char* name;
        double le, ae, ve;
    };
    const Case cases[] = {
        {0, "E20/10/5", 42.8, 31.2, 1340},    {4, "ETD29/16/10", 72.0, 76.0, 5470},
        {8, "ETD34/17/11", 78.6, 97.1, 7640}, {9, "E30/15/7", 67.0, 60.0, 4000},
        {10, "RM14/I", 70.0, 198.0, 13900},   {6, "RM12/I", 56.9, 146.0, 8340},
    };
    for (const Case& c : cases) {
        const CoreGeometry& core = CoreGeometryAt(c.index);
        EXPECT_EQ(core.name, c.name);
        EXPECT_DOUBLE_EQ(core.le, c.le) << c.name;
        EXPECT_DOUBLE_EQ(core.ae, c.ae) << c.name;
        EXPECT_DOUBLE_EQ(core.ve, c.ve) << c.name;
    }
}

TEST(CoreGeometry, EveryListCoreIsConsistentWithItselfAndTheMethod) {
    for (int i = 0; i <= CoreListSize; ++i) {
        const CoreGeometry& core = CoreGeometryAt(i);
        SCOPED_TRACE(core.name);
        // The method's effective area of the list entry is this core's.
        EXPECT_NEAR(core.ae, 100 * CoreEffectiveArea(i), 1e-9);
        // Ve = le Ae within the rounding of the published figures.
        EXPECT_NEAR(core.ve, core.le * core.ae, 0.03 * core.ve);
        // The centre leg carries the effective area within a fifth (a round
        // pole with a hole or a leg narrower than the yoke).
        const double leg = core.roundLeg() ? 3.14159 * core.legWidth * core.legWidth / 4
                                           : core.legWidth * core.legDepth;
        EXPECT_NEAR(leg, core.ae, 0.2 * core.ae);
        EXPECT_GT(core.bobbinWidth(), 0);
        EXPECT_GT(core.bobbinHeight(), 0);
        EXPECT_LT(core.bobbinArea(), core.windowArea());
        // A turn grows by 2 pi per mm of height.
        EXPECT_NEAR(core.turnLength(1) - core.turnLength(0), 2 * 3.14159265, 1e-6);
        EXPECT_GT(core.surfaceArea(), 0);
    }
    // E20/10/5: former 12.6 - 2 x 0.8 = 11.0 mm wide, 4.05 - 0.6 - 0.3 = 3.15 mm
    // high; mean turn 2 (5.9 + 1.2) + 2 (5.3 + 1.2) + pi 3.15 = 37.1 mm.
    const CoreGeometry& e20 = CoreGeometryAt(0);
    EXPECT_NEAR(e20.bobbinWidth(), 11.0, 1e-9);
    EXPECT_NEAR(e20.bobbinHeight(), 3.15, 1e-9);
    EXPECT_NEAR(e20.meanTurnLength(), 37.096, 0.001);
    // Its wound outline: 20 x 20 mm, 5.3 + 2 (0.6 + 3.15 + 0.3) = 13.4 mm deep.
    EXPECT_NEAR(e20.surfaceArea(), 2 * (400 + 20 * 13.4 * 2) / 100, 1e-9);
}

TEST(CoreGeometry, TypedCoreNamesFindTheirListCore) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"ETD34", 8},
        {"etd 29", 4},
        {"E30/15/7", 9},
        {"E20", 0},
        {"U25", 11},
        {"RM6R", 2},
        {"rm10", 5},
        {"RM1", std::nullopt},
        {"E2", std::nullopt},
        {"", std::nullopt},
        {"EFD20", std::nullopt},
    };
    for (const auto& [typed, index] : cases)
        EXPECT_EQ(CoreIndexForTypedName(typed), index) << typed;
}

TEST(FerriteGrade, LossFitsPassThroughThePublishedFigures) {
    struct Case {
        const char* grade;
        double temperature;
        double at25k200, at100k200, at100k100; // kW/m3
    };
    const Case cases[] = {
        {"3C85", 100, 80, 450, 80},
        {"3C85", 25, 180, 950, 160},
        {"3C80", 100, 70, 480, 95},
        {"3C80", 25, 150, 900, 170},
    };
    for (const Case& c : cases) {
        const FerriteGrade* grade = FindFerriteGrade(c.grade);
        ASSERT_NE(grade, nullptr);
        SCOPED_TRACE(std::string(c.grade) + " at " + std::to_string(int(c.temperature)));
        const auto kw = [&](double f, double b) {
            return grade->lossDensity(f, b, c.temperature) / 1000;
        };
        EXPECT_NEAR(kw(25e3, 0.2), c.at25k200, 0.01 * c.at25k200);
        EXPECT_NEAR(kw(100e3, 0.2), c.at100k200, 0.01 * c.at100k200);
        EXPECT_NEAR(kw(100e3, 0.1), c.at100k100, 0.01 * c.at100k100);
    }
    // The temperature factor has its minimum at 100 degC: warmer and colder lose more.
    const FerriteGrade* grade = FindFerriteGrade("3C85");
    EXPECT_GT(grade->lossDensity(1e5, 0.1, 60), grade->lossDensity(1e5, 0.1, 100));
    EXPECT_GT(grade->lossDensity(1e5, 0.1, 120), grade->lossDensity(1e5, 0.1, 100));
}

TEST(Copper, ResistivityAndSkinDepth) {
    EXPECT_NEAR(CopperResistivity(20), 1.724e-8, 1e-12);
    EXPECT_NEAR(CopperResistivity(100), 1.724e-8 * 1.3144, 1e-12);
    // delta = sqrt(rho / (pi f mu0)): 0.209 mm at 100 kHz and 20 degC.
    EXPECT_NEAR(SkinDepth(1e5, 20), 0.2090, 0.0005);
    EXPECT_NEAR(SkinDepth(4e5, 20), 0.2090 / 2, 0.0005);
}

} // namespace
} // namespace norix
