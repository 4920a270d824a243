#include "compensation.h"
#include "designengine.h"
#include "designrecords.h"
#include "stabilityinputs.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace norix;

namespace {

const NumberLocale Point = NumberLocale::point();
const NumberLocale Comma = NumberLocale::comma();

// Values the design engine leaves in the shared record before any stability
// computation: its ESR scratch in R7 and R8, and marks in the other fields
// so that a field the topology must leave alone shows if it was written.
CompensationResult engineLeftovers() {
    EngineState state;
    state.compensation.R7 = 0.1;  // ohm, largest ESR of C7
    state.compensation.R8 = 0.05; // ohm, largest ESR of C8
    state.compensation.R5 = state.compensation.R6 = state.compensation.Cx = 7777;
    state.compensation.Rs = state.compensation.R3 = 7777;
    state.compensation.C5 = state.compensation.C6 = 7777;
    return state.compensation;
}

std::string inLocale(std::string text, const NumberLocale& locale) {
    std::replace(text.begin(), text.end(), '.', locale.decimal);
    return text;
}

// The worked design: C7 470 uF, C8 220 uF, 20 W down to 2 W, 100 kHz, 80 %
// efficiency, Lp 800 uH, Ro*Co 65 us, turns ratio 1.2, a Norix100; under
// secondary regulation 12 V out, optocoupler gain 0.5, Ipeak 1 A, 10 ms soft start.
StabilityInputs workedExample(int variant, const NumberLocale& locale = Point) {
    StabilityInputs in;
    in.RegulationType = variant >= 4 ? Regulation::Secondary : Regulation::Primary;
    in.CircuitVariant = variant;
    in.Device = Device::Norix100;
    in.Lp = 800;
    in.C7 = inLocale("470.", locale);
    in.C8 = inLocale("220.", locale);
    in.OutVol = "12";
    in.OutPw = "20";
    in.OutPwm = "2";
    in.Swfrequ = "100000";
    in.Effi = inLocale("0.8", locale);
    in.CoRo = "65";
    in.TurnsRatio = 1.2;
    if (in.RegulationType == Regulation::Secondary) {
        in.CompeiGain = 0.5;
        in.Ipeak = 1;
    }
    if (variant >= 4 && variant <= 7)
        in.Startt = 10;
    return in;
}

std::vector<double> frequencies(const SweepPass& pass) {
    std::vector<double> list;
    for (const auto& point : pass.points)
        list.push_back(point.frequency);
    return list;
}

void expectRecord(const CompensationResult& actual, const CompensationResult& expected) {
    EXPECT_DOUBLE_EQ(actual.R3, expected.R3);
    EXPECT_DOUBLE_EQ(actual.C5, expected.C5);
    EXPECT_DOUBLE_EQ(actual.C6, expected.C6);
    EXPECT_DOUBLE_EQ(actual.R5, expected.R5);
    EXPECT_DOUBLE_EQ(actual.R6, expected.R6);
    EXPECT_DOUBLE_EQ(actual.R7, expected.R7);
    EXPECT_DOUBLE_EQ(actual.R8, expected.R8);
    EXPECT_DOUBLE_EQ(actual.Cx, expected.Cx);
    EXPECT_DOUBLE_EQ(actual.Rs, expected.Rs);
}

struct Shown {
    std::string CompensationTexts::*box;
    const char* text; // with "." for the locale's separator
};

struct WorkedCase {
    int variant;
    CompensationResult expected; // fields not set by the topology as engineLeftovers()
    std::vector<Shown> shown;
};

} // namespace

TEST(CompeCompute, ChoosesTheWorkedExampleComponentsInEachTopologyAndLocale) {
    const CompensationResult left = engineLeftovers();
    CompensationResult primary = left;
    primary.R3 = 1000, primary.C5 = 68e-9, primary.C6 = 2200e-9;
    const CompensationResult secondary = {1000, 68e-9, 6800e-9, 4700, 680, 17.86, 2200, 120, 1};
    CompensationResult pot1 = {1200, 56e-9, 1800e-9, 1, 1, 1, left.R8, 1, 600};

    using T = CompensationTexts;
    const WorkedCase cases[] = {
        {0,
         primary,
         {{&T::Rout, "8.45"},
          {&T::C7c8, "0.69"},
          {&T::R3, "1"},
          {&T::C5, "68."},
          {&T::C6, "2200."},
          {&T::Fo, "845"},
          {&T::R7, "0.1"}}},
        {4,
         secondary,
         {{&T::Rout, "7.2"},
          {&T::R3, "1"},
          {&T::C5, "68."},
          {&T::C6, "6800."},
          {&T::R6, "680"},
          {&T::R7, "17.86"},
          {&T::Cx, "120"},
          {&T::Gain, "0.5"},
          {&T::Rs, "1"}}},
        {8,
         pot1,
         {{&T::R3, "1.2"},
          {&T::C5, "56."},
          {&T::C6, "1800."},
          {&T::Rs, "600"},
          {&T::Gain, "0.5"},
          {&T::R6, "1"}}},
    };
    const std::vector<double> sweep(SweepFrequencies().begin(), SweepFrequencies().end());
    for (const auto& locale : {Point, Comma}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "variant " << c.variant << " decimal '" << locale.decimal << "'");
            CompensationResult record = left;
            const auto outcome = CompeCompute(workedExample(c.variant, locale), {}, locale, record);
            EXPECT_TRUE(outcome.problems.empty());
            expectRecord(record, c.expected);
            for (const auto& shown : c.shown)
                EXPECT_EQ(outcome.texts.*shown.box, inLocale(shown.text, locale));
            EXPECT_EQ(frequencies(outcome.nominal), sweep);
            EXPECT_EQ(frequencies(outcome.minimum), sweep);
            ASSERT_TRUE(outcome.nominal.crossover && outcome.minimum.crossover);
            EXPECT_EQ(outcome.texts.Fo,
                      FormatGeneral(outcome.nominal.crossover->frequency, locale));
            EXPECT_EQ(outcome.texts.Mfm, FormatGeneral(outcome.minimum.crossover->phase, locale));
        }
    }
}

TEST(CompeCompute, TheMinimumPowerPassTakesItsOwnLoadAndAFixedEsrZero) {
    // Imposed components keep the network fixed while the design changes.
    const NewEntries fixedNetwork{"68", "2200", "1"};
    const auto run = [&](const char* coRo, const char* outPwm) {
        auto in = workedExample(0);
        in.CoRo = coRo;
        in.OutPwm = outPwm;
        CompensationResult record;
        return CompeCompute(in, fixedNetwork, Point, record);
    };
    const auto gains = [](const SweepPass& pass) {
        std::vector<double> list;
        for (const auto& point : pass.points)
            list.push_back(point.gain);
        return list;
    };
    // 65 us gives the fixed zero itself: at equal loads the two passes agree.
    const auto equalLoads = run("65", "20");
    EXPECT_EQ(gains(equalLoads.nominal), gains(equalLoads.minimum));

    const auto base = run("65", "2");
    const auto otherCoRo = run("100", "2");
    EXPECT_NE(gains(base.nominal), gains(otherCoRo.nominal));
    EXPECT_EQ(gains(base.minimum), gains(otherCoRo.minimum));

    const auto otherMinimum = run("65", "4");
    EXPECT_EQ(gains(base.nominal), gains(otherMinimum.nominal));
    EXPECT_NE(gains(base.minimum), gains(otherMinimum.minimum));
}

TEST(CompeCompute, ANewValueReplacesTheComputedOneInItsUnitInBothLocales) {
    struct Case {
        const char* name;
        int variant;
        NumberLocale locale;
        NewEntries entries;
        double CompensationResult::*field;
        double stored;
        std::string CompensationTexts::*box;
        const char* shown;
    };
    using R = CompensationResult;
    using T = CompensationTexts;
    const Case cases[] = {
        {"primary R3 in kohm, comma", 0, Comma, {"", "", "2,2"}, &R::R3, 2200, &T::R3, "2,2"},
        {"primary R3 in kohm, point", 0, Point, {"", "", "2.2"}, &R::R3, 2200, &T::R3, "2.2"},
        {"primary R3 left blank", 0, Point, {"", "", " "}, &R::R3, 1000, &T::R3, "1"},
        {"primary C5 in nF", 0, Point, {"47", "", ""}, &R::C5, 47e-9, &T::C5, "47"},
        {"primary C6 in nF, comma", 0, Comma, {"", "1,5", ""}, &R::C6, 1.5e-9, &T::C6, "1,5"},
        {"variant 4 R6 in ohm, comma", 4, Comma, {"", "", "2,2"}, &R::R6, 2.2, &T::R6, "2,2"},
        {"variant 4 R6 in ohm, point", 4, Point, {"", "", "330"}, &R::R6, 330, &T::R6, "330"},
        {"variant 4 Cx in nF", 4, Point, {"", "150", ""}, &R::Cx, 150, &T::Cx, "150"},
        {"variant 4 C5 in nF, comma", 4, Comma, {"33", "", ""}, &R::C5, 33e-9, &T::C5, "33,"},
        {"variant 4 C6 has no New field",
         4,
         Point,
         {"", "150", "2.2"},
         &R::C6,
         6800e-9,
         &T::C6,
         "6800."},
        {"variant 8 R3 in kohm, comma", 8, Comma, {"", "", "1,5"}, &R::R3, 1500, &T::R3, "1,5"},
        {"variant 8 C6 in nF", 8, Point, {"", "1000", ""}, &R::C6, 1e-6, &T::C6, "1000."},
        {"variant 8 C5 in nF", 8, Point, {"4.7", "", ""}, &R::C5, 4.7e-9, &T::C5, "4.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompensationResult record = engineLeftovers();
        const auto outcome =
            CompeCompute(workedExample(c.variant, c.locale), c.entries, c.locale, record);
        EXPECT_TRUE(outcome.problems.empty());
        EXPECT_DOUBLE_EQ(record.*c.field, c.stored);
        EXPECT_EQ(outcome.texts.*c.box, c.shown);
        EXPECT_TRUE(outcome.nominal.crossover);
    }
}

TEST(CompeCompute, ComponentsComputedFromATypedValueFollowIt) {
    CompensationResult primary;
    CompeCompute(workedExample(0), {"", "", "2.2"}, Point, primary);
    EXPECT_DOUBLE_EQ(primary.C5, 33e-9);   // 1e9 / (2200 * 6.28 * fz) = 29.5 nF
    EXPECT_DOUBLE_EQ(primary.C6, 1000e-9); // 30e9 / (fz * 2200 * 6.28) = 886 nF

    CompensationResult secondary;
    CompeCompute(workedExample(4), {"", "", "2.2"}, Point, secondary);
    EXPECT_DOUBLE_EQ(secondary.R8, 1200); // 1000 * (1 + 0.0006 * 2.2 / 0.5) = 1002.6 ohm
}

TEST(CompeCompute, TooSmallComputedPartsGiveTheFixedOnes) {
    struct Case {
        const char* name;
        int variant;
        std::function<void(StabilityInputs&)> change;
        NewEntries entries;
        double CompensationResult::*field;
        double expected;
    };
    const Case cases[] = {
        // G0 grows with sqrt(Lp): Greq / 0.0015 rounds to 68 ohm.
        {"primary R3 under 100 ohm",
         0,
         [](StabilityInputs& in) { in.Lp = 200000; },
         {},
         &CompensationResult::R3,
         470},
        // 30e9 / (fz * 99999 kohm * 6.28) is 0.02 nF, below the series.
        {"primary C6 under 10 nF",
         0,
         [](StabilityInputs&) {},
         {"", "", "99999"},
         &CompensationResult::C6,
         12e-9},
        // 600 * Startt / Ipeak = 60 nF rounds to 68 nF.
        {"secondary C6 under 100 nF",
         4,
         [](StabilityInputs& in) { in.Ipeak = 100; },
         {},
         &CompensationResult::C6,
         820e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = workedExample(c.variant);
        c.change(in);
        CompensationResult record;
        CompeCompute(in, c.entries, Point, record);
        EXPECT_DOUBLE_EQ(record.*c.field, c.expected);
    }
}

TEST(CompeCompute, AMissingInputBlanksWhatDependsOnItAndNamesTheInputOnce) {
    struct Case {
        const char* name;
        int variant;
        std::function<void(StabilityInputs&, NewEntries&)> change;
        const char* problem;
        std::vector<Shown> stillShown;
        std::vector<std::string CompensationTexts::*> blank;
    };
    using T = CompensationTexts;
    const Case cases[] = {
        {"no transformer turns",
         0,
         [](StabilityInputs& in, NewEntries&) { in.TurnsRatio.reset(); },
         "TurnsRatio",
         {{&T::Rout, "8.45"}, {&T::C7c8, "0.69"}},
         {&T::R3, &T::C5, &T::C6, &T::Fo, &T::Mfm}},
        {"unreadable C7",
         0,
         [](StabilityInputs& in, NewEntries&) { in.C7 = "."; },
         "C7",
         {{&T::Rout, "8.45"}},
         {&T::C7c8, &T::R3, &T::Fo}},
        {"zero output power",
         0,
         [](StabilityInputs& in, NewEntries&) { in.OutPw = "0"; },
         "OutPw",
         {{&T::C7c8, "0.69"}},
         {&T::Rout, &T::R3, &T::Fo, &T::fom}},
        {"no primary inductance",
         0,
         [](StabilityInputs& in, NewEntries&) { in.Lp = 0; },
         "Lp",
         {{&T::Rout, "8.45"}},
         {&T::R3, &T::C5, &T::Fo}},
        {"no device chosen",
         0,
         [](StabilityInputs& in, NewEntries&) { in.CircuitVariant = -1; },
         "CircuitVariant",
         {{&T::Rout, "8.45"}},
         {&T::R3, &T::Fo}},
        {"no optocoupler gain",
         4,
         [](StabilityInputs& in, NewEntries&) { in.CompeiGain.reset(); },
         "CompeiGain",
         {{&T::C6, "6800."}, {&T::R7, "17.86"}},
         {&T::R6, &T::Gain, &T::Fo}},
        {"unreadable output voltage",
         4,
         [](StabilityInputs& in, NewEntries&) { in.OutVol = "1x"; },
         "OutVol",
         {{&T::C7c8, "0.69"}, {&T::C5, "68."}, {&T::C6, "6800."}},
         {&T::Rout, &T::R6, &T::R7, &T::Cx, &T::Fo}},
        {"no peak current",
         4,
         [](StabilityInputs& in, NewEntries&) { in.Ipeak.reset(); },
         "Ipeak",
         {{&T::R6, "680"}, {&T::Cx, "120"}},
         {&T::C6, &T::Fo}},
        {"unreadable New C5",
         8,
         [](StabilityInputs&, NewEntries& e) { e.Nc5 = "4x"; },
         "TxtCompeNc5",
         {{&T::R3, "1.2"}, {&T::Rs, "600"}},
         {&T::C5, &T::Fo, &T::fom}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = workedExample(c.variant);
        NewEntries entries;
        c.change(in, entries);
        const CompensationResult before = engineLeftovers();
        CompensationResult record = before;
        const auto outcome = CompeCompute(in, entries, Point, record);

        ASSERT_EQ(outcome.problems.size(), 1u);
        EXPECT_NE(outcome.problems[0].find(c.problem), std::string::npos) << outcome.problems[0];
        for (const auto& shown : c.stillShown)
            EXPECT_EQ(outcome.texts.*shown.box, shown.text);
        for (auto box : c.blank)
            EXPECT_EQ(outcome.texts.*box, "");
        for (const auto& box : CompensationBoxes()) {
            const std::string& text = outcome.texts.*box.text;
            EXPECT_EQ(text.find("nan"), std::string::npos) << box.objectName;
            EXPECT_EQ(text.find("inf"), std::string::npos) << box.objectName;
        }
        EXPECT_FALSE(outcome.nominal.crossover);
        EXPECT_TRUE(outcome.nominal.points.empty());
    }
}

TEST(CompeCompute, AComponentThatCannotBeComputedKeepsItsStoredValue) {
    auto in = workedExample(0);
    in.TurnsRatio.reset();
    CompensationResult record = engineLeftovers();
    CompeCompute(in, {}, Point, record);
    expectRecord(record, engineLeftovers());
}

TEST(CheckNewEntry, AcceptsWhatThePageAcceptsAndNamesTheFirstFault) {
    const std::string notAllowed = "Input  not allowed !!!!";
    const std::string separator =
        "Please use the decimal separator ( [.] or [,] ) according your PC setting !!!!";
    const std::string range = "Value  out of range !!!!";
    struct Case {
        const char* text;
        NumberLocale locale;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"", Point, std::nullopt},     {" ", Point, std::nullopt},     {"4.7", Point, std::nullopt},
        {"4.7 ", Point, std::nullopt}, {"4.70", Point, separator},     {"2,2", Comma, std::nullopt},
        {"2.2", Comma, separator},     {"abc", Point, notAllowed},     {".", Point, notAllowed},
        {"0", Point, range},           {"99999", Point, std::nullopt}, {"100000", Point, range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.text << "\" decimal '" << c.locale.decimal << "'");
        EXPECT_EQ(CheckNewEntry(c.text, c.locale), c.message);
    }
}

namespace {

DesignSpec chargerSpec(Regulation regulation, int deviceIndex) {
    DesignSpec spec;
    spec.VoltMin = "85";
    spec.VoltMax = "265";
    spec.Swfrequ = "100000";
    spec.OutVol = "12";
    spec.OutPw = "20";
    spec.Effi = "0.8";
    spec.Inripple = "20";
    spec.Vor = "100";
    spec.Fcripple = "0.1";
    spec.Scripple = "0.05";
    spec.CoRo = "65";
    spec.OutPwm = "2";
    spec.Flu = "2000";
    spec.CompeiGain = "0.5";
    spec.Startt = "10";
    spec.RegulationType = regulation;
    spec.DeviceIndex = deviceIndex;
    spec.DeviceText = DeviceListEntries(regulation)[static_cast<std::size_t>(deviceIndex)];
    spec.CircuitVariant = CircuitVariantFor(regulation, deviceIndex);
    spec.CoreText = CoreListEntries()[4];
    return spec;
}

} // namespace

TEST(CompeCompute, SharesTheEngineRecordWhoseEsrValuesOnlyTheSecondaryNetworkReplaces) {
    for (const int variant : {0, 4}) {
        SCOPED_TRACE(variant);
        const Regulation regulation = variant < 4 ? Regulation::Primary : Regulation::Secondary;
        DesignSpec spec = chargerSpec(regulation, 0);
        DesignEngine engine(Point);
        ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
        engine.RunDesignEngine(spec);
        const CompensationResult afterDesign = engine.state().compensation;
        // Fcripple / Ipeaks shown, and the L2 divider: both ESR limits are in ohm.
        ASSERT_GT(afterDesign.R7, 0);
        ASSERT_GT(afterDesign.R8, 0);

        const auto inputs = BuildStabilityInputs(spec, engine.result(), engine.state(), Point);
        const auto outcome = CompeCompute(inputs, {}, Point, engine.compensation());
        EXPECT_TRUE(outcome.problems.empty());
        const CompensationResult& shared = engine.state().compensation;
        if (variant == 0) {
            EXPECT_EQ(shared.R7, afterDesign.R7);
            EXPECT_EQ(shared.R8, afterDesign.R8);
        } else {
            EXPECT_DOUBLE_EQ(shared.R7, 17.86); // kohm: (12 / 2.5 - 1) * 4700 ohm
            EXPECT_NE(shared.R8, afterDesign.R8);
        }
        EXPECT_TRUE(outcome.nominal.crossover && outcome.minimum.crossover);
    }
}

TEST(BuildStabilityInputs, TakesTheAuxiliaryTurnsAsTheTransformerPageShowsThem) {
    // 85 turns * 13.7 V / 100 V is 11.645 auxiliary turns: the page shows the
    // half rounded up, and the loop's turns ratio is taken from that text.
    for (const NumberLocale& locale : {NumberLocale::point(), NumberLocale::comma()}) {
        SCOPED_TRACE(locale.decimal);
        DesignSpec spec = norix::test::workedSpec(locale);
        DesignEngine engine(locale);
        ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
        engine.RunDesignEngine(spec);
        EXPECT_EQ(engine.result().Aux, norix::test::typed("11.65", locale));
        const auto inputs = BuildStabilityInputs(spec, engine.result(), engine.state(), locale);
        ASSERT_TRUE(inputs.TurnsRatio.has_value());
        EXPECT_DOUBLE_EQ(*inputs.TurnsRatio, 10.795 / 11.65);
    }
}
