#include "catalogue.h"

#include <gtest/gtest.h>

using namespace norix;

TEST(DeviceList, HoldsTheExactTextsInOrderAndGivesTheVariant) {
    const auto& primary = DeviceListEntries(Regulation::Primary);
    const auto& secondary = DeviceListEntries(Regulation::Secondary);
    ASSERT_EQ(primary.size(), 4u);
    ASSERT_EQ(secondary.size(), 8u);
    EXPECT_EQ(primary[0], "Norix100 - Prim. Reg. - RCD snubber");
    EXPECT_EQ(primary[3], "Norix50  _ Prim. Reg. - Zener");
    EXPECT_EQ(secondary[3], "Norix50  _ Sec.. Reg. - Zener");
    EXPECT_EQ(secondary[7], "Norix50  _ Sec.. Reg. - Zener - POT1");

    EXPECT_EQ(CircuitVariantFor(Regulation::Primary, 3), 3);
    EXPECT_EQ(CircuitVariantFor(Regulation::Secondary, 5), 9);

    for (int index = 0; index < 8; ++index) {
        const std::string& text = secondary[static_cast<std::size_t>(index)];
        SCOPED_TRACE(text);
        const bool norix50 = index % 4 >= 2;
        const bool rcd = index % 2 == 0;
        EXPECT_TRUE(IsValidDeviceText(text));
        EXPECT_EQ(DeviceOf(text), norix50 ? Device::Norix50 : Device::Norix100);
        EXPECT_EQ(DeviceCode(DeviceOf(text)), norix50 ? 2 : 1);
        EXPECT_EQ(DeviceMaxPower(text), norix50 ? 50 : 100);
        EXPECT_EQ(IsRcdClampText(text), rcd);
    }
    EXPECT_FALSE(IsValidDeviceText(""));
    EXPECT_EQ(DeviceOf(""), Device::Norix100);
    EXPECT_EQ(DeviceMaxPower(""), 100);
    EXPECT_EQ(SchematicBaseName(0), "n100rpri");
    EXPECT_EQ(SchematicBaseName(11), "n50zseo");
    EXPECT_EQ(SchematicBaseName(12), "");
    EXPECT_TRUE(VariantHasSoftStart(4));
    EXPECT_FALSE(VariantHasSoftStart(9));
}

TEST(CoreList, SuggestionFromPowerAndAreaByPosition) {
    const NumberLocale point = NumberLocale::point();
    struct Case {
        const char* power;
        int index;
    };
    for (const Case c : {Case{"20", 0},
                         {"10", 0},
                         {"21", 3},
                         {"50", 3},
                         {"51", 6},
                         {"100", 6},
                         {"101", 9},
                         {"9", 9},
                         {"", 9},
                         {"abc", 9}}) {
        SCOPED_TRACE(c.power);
        EXPECT_EQ(SuggestedCoreIndex(c.power, point), c.index);
    }
    EXPECT_EQ(CoreListEntries()[0], "E20     (Power Range 10-20W)");
    EXPECT_EQ(CoreListEntries()[6], "RM12   (Power Range 50-100W)");
    EXPECT_EQ(CoreIndexOf("ETD29 (Power Range 50-100W)"), 7);
    EXPECT_EQ(CoreIndexOf("ETD29"), CoreListSize);
    EXPECT_EQ(CoreEffectiveArea(4), 0.76);
    EXPECT_EQ(CoreEffectiveArea(11), 1);
    EXPECT_EQ(CoreEffectiveArea(CoreListSize), 1);
}

TEST(FerriteGrade, FullRuleOnFrequencyChangeAndShortRuleOnClicks) {
    const NumberLocale point = NumberLocale::point();
    EXPECT_EQ(GradeForFrequency("80000", point), "3C80");
    EXPECT_EQ(GradeForFrequency("10000", point), "3C80");
    EXPECT_EQ(GradeForFrequency("80001", point), "3C85");
    EXPECT_EQ(GradeForFrequency("500000", point), "3C85");
    EXPECT_EQ(GradeForFrequency("500001", point), "");
    EXPECT_EQ(GradeForFrequency("9999", point), "");
    EXPECT_EQ(GradeForFrequency("x", point), "");
    EXPECT_EQ(GradeForFrequencyShort("9999", point), "3C80");
    EXPECT_EQ(GradeForFrequencyShort("80001", point), "3C85");
}
