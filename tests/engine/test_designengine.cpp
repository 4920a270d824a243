#include "designengine.h"
#include "mainspoint.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace norix;
using norix::test::givenTransformerSpec;
using norix::test::typed;
using norix::test::workedSpec;

namespace {

// The curve figures below were worked out apart from the engine, in double
// precision with the same order of operations; they agree to rounding.
constexpr double CrossCheckTolerance = 1e-9;

struct ShownText {
    std::string DesignResult::*field;
    const char* name;
    const char* pointText; // the comma locale shows the same with ","
};

const NumberLocale Point = NumberLocale::point();
const NumberLocale Comma = NumberLocale::comma();

DesignEngine runAccepted(DesignSpec& spec, const NumberLocale& locale) {
    DesignEngine engine(locale);
    const ValidationOutcome outcome = engine.ValidateSpecification(spec, {});
    EXPECT_TRUE(outcome.accepted) << outcome.message;
    engine.RunDesignEngine(spec);
    return engine;
}

void expectTexts(const DesignResult& result, const std::vector<ShownText>& texts,
                 const NumberLocale& locale) {
    for (const ShownText& text : texts)
        EXPECT_EQ(result.*text.field, typed(text.pointText, locale)) << text.name;
}

void expectNear(const ChartPoint& point, double x, double y) {
    EXPECT_DOUBLE_EQ(point.x, x);
    EXPECT_NEAR(point.y, y, std::fabs(y) * CrossCheckTolerance);
}

#define TEXT(name, shown)                                                                          \
    ShownText {                                                                                    \
        &DesignResult::name, #name, shown                                                          \
    }

const std::vector<ShownText> DesignedPage = {
    TEXT(Vmin, "104.8"), TEXT(Vmax, "373"),
    TEXT(C2, "91.34"),   TEXT(Crip, "15.37"),
    TEXT(Dmax, ".5"),    TEXT(Ipeak, ".95"),
    TEXT(Iprms, ".39"),  TEXT(Ipeaks, "6.67"),
    TEXT(Isrms, "2.72"), TEXT(Opmode, " DISCONTINUOUS"),
    TEXT(Vz, "220"),     TEXT(Vdrain, "593.616780508098"),
    TEXT(Ccsn, ".26"),   TEXT(Cssn, ".27"),
    TEXT(Rcsn, "46.81"), TEXT(Rssn, "39."),
    TEXT(Prx, ".52"),    TEXT(C7, "1000."),
    TEXT(C8, "1000."),   TEXT(L2, "1."),
    TEXT(R2, "5.03"),    TEXT(C4, "3.9"),
    TEXT(Lp, "552"),     TEXT(Ll, "11.04"),
    TEXT(Np, "85"),      TEXT(Ns, "10.795"),
    TEXT(Ratio, "7.87"), TEXT(Coret, "E20  "),
    TEXT(Ae, "0.312"),   TEXT(Gra, "3C85"),
    TEXT(Flu, "2000"),   TEXT(Gap, "0.50711"),
    TEXT(Aux, "11.65"),
};

const std::vector<ShownText> GivenPage = {
    TEXT(Vmin, "104.8"),
    TEXT(Vmax, "373"),
    TEXT(C2, "91.34"),
    TEXT(Crip, "15.37"),
    TEXT(Dmax, ".51"),
    TEXT(Ipeak, ".53"),
    TEXT(Iprms, ".22"),
    TEXT(Ipeaks, "6.8"),
    TEXT(Isrms, "2.75"),
    TEXT(Opmode, " CONTINUOUS up to 160 V"),
    TEXT(Vor, "104"),
    TEXT(Vz, "224"),
    TEXT(Vdrain, "593.807256698574"),
    TEXT(Ccsn, ".07"),
    TEXT(Cssn, ".15"),
    TEXT(Rcsn, "88.55"),
    TEXT(Rssn, "82."),
    TEXT(Prx, ".28"),
    TEXT(C7, "1000."),
    TEXT(C8, "1000."),
    TEXT(Lp, "1000"),
    TEXT(Ll, "10."),
    TEXT(Ratio, "8"),
};

#undef TEXT

} // namespace

class WorkedDesign : public testing::TestWithParam<NumberLocale> {};

TEST_P(WorkedDesign, DesignedTransformerGivesTheWholeResultPage) {
    const NumberLocale locale = GetParam();
    DesignSpec spec = workedSpec(locale);
    const DesignEngine engine = runAccepted(spec, locale);
    const DesignResult& result = engine.result();
    const EngineState& state = engine.state();

    expectTexts(result, DesignedPage, locale);
    EXPECT_EQ(result.C2Standard, " 150");
    EXPECT_EQ(result.C2Label, "Standard Input Capacitor(uF):");
    EXPECT_EQ(result.War, " In the calculation, the standard  input capacitor value is reduced by "
                          "20%, to take into account its precision (+-20%).");
    ASSERT_EQ(result.C2List.size(), 14u);
    EXPECT_EQ(result.C2List.front(), "47");
    EXPECT_EQ(result.C2List.back(), "440");

    EXPECT_DOUBLE_EQ(state.Vmin, 104.83558026988774);
    EXPECT_EQ(state.VmaxDc, 373);
    EXPECT_EQ(state.Lp, 552);
    EXPECT_EQ(state.NpNs, 7.87);
    EXPECT_EQ(state.Vreflected, 100);
    EXPECT_DOUBLE_EQ(state.IpeakDcm, 0.9517337345336012);
    EXPECT_DOUBLE_EQ(state.C2Effective, 0.8 * 150 / 1000000);
    EXPECT_DOUBLE_EQ(state.C2Min, 150e-6);
    EXPECT_EQ(state.C7, 1000);
    EXPECT_EQ(state.C7Part1, 0);
    EXPECT_EQ(state.VmainsStart, 85);
    EXPECT_EQ(state.Device, Device::Norix100);

    const ResultView& view = engine.view();
    EXPECT_TRUE(view.lpAndRatioVisible);
    EXPECT_FALSE(view.vorVisible);
    EXPECT_TRUE(view.rcdRowsVisible);
    EXPECT_FALSE(view.vzVisible);
    EXPECT_TRUE(view.transformerPageAvailable);
    EXPECT_TRUE(view.limitMessages.empty());
}

TEST_P(WorkedDesign, CurvesCoverTheMainsRangeWithTheirTitles) {
    const NumberLocale locale = GetParam();
    DesignSpec spec = workedSpec(locale);
    const DesignEngine engine = runAccepted(spec, locale);
    const DesignResult& result = engine.result();

    for (const ChartData* curve : {&result.Graph1Duty, &result.Graph2Treset, &result.Graph3Totpon,
                                   &result.Graph4Irmsp, &result.Graph5Irmss, &result.Graph6Poff}) {
        ASSERT_EQ(curve->points.size(), 44u) << curve->title;
        EXPECT_EQ(curve->points.front().x, 85);
        EXPECT_EQ(curve->points.back().x, 300);
        EXPECT_EQ(curve->bottomTitle, "Vmains (V)");
    }
    expectNear(result.Graph1Duty.points.front(), 85, 50.02454822100662);
    expectNear(result.Graph1Duty.points.back(), 300, 12.51177520543689);
    expectNear(result.Graph2Treset.points.front(), 85, 5.253570214625478);
    expectNear(result.Graph3Totpon.points.front(), 85, 0.8818224090263566);
    expectNear(result.Graph3Totpon.points.back(), 300, 1.5128151637429195);
    expectNear(result.Graph4Irmsp.points.front(), 85, 0.38863903895473195);
    expectNear(result.Graph5Irmss.points.back(), 300, 3.134417466942202);
    expectNear(result.Graph6Poff.points.back(), 300, 1.4674826448826408);

    EXPECT_EQ(result.Graph1Duty.title, "Duty cycle vs Vmains");
    EXPECT_EQ(result.Graph1Duty.leftTitle, "%");
    EXPECT_EQ(result.Graph1Duty.setting, 2);
    EXPECT_EQ(result.Graph2Treset.title, "Treset vs Vmains");
    EXPECT_EQ(result.Graph2Treset.leftTitle, "usec");
    EXPECT_EQ(result.Graph3Totpon.title, "Total Power Losses vs Vmains @(Tj=100\u00b0C, Pw=20 W)");
    EXPECT_EQ(result.Graph3Totpon.setting, 2);
    EXPECT_EQ(result.Graph4Irmsp.title, "Primary Irms current vs Vmains");
    EXPECT_EQ(result.Graph4Irmsp.setting, 3);
    EXPECT_EQ(result.Graph5Irmss.title, "Secondary Irms current vs Vmains");
    EXPECT_EQ(result.Graph6Poff.title, "Total Power Losses vs Vmains @(Tj=60\u00b0C, Pw=20 W)");
    EXPECT_EQ(result.Graph6Poff.leftTitle, "W");
    EXPECT_EQ(result.Graph6Poff.setting, 3);

    EXPECT_EQ(result.Graph7Idt.title, "Primary Current shape @ Vmains = 85 V");
    EXPECT_EQ(result.Graph8Vd.title, "Drain Voltage shape @ Vmains = 85 V");
    EXPECT_EQ(result.Graph8Vd.points.size(), 260u);
    EXPECT_EQ(engine.state().WaveformSource, WaveformSource::EngineRun);
}

TEST_P(WorkedDesign, GivenTransformerSetsTheReflectedVoltageFromItsTurnsRatio) {
    const NumberLocale locale = GetParam();
    DesignSpec spec = givenTransformerSpec(locale);
    const DesignEngine engine = runAccepted(spec, locale);

    expectTexts(engine.result(), GivenPage, locale);
    EXPECT_EQ(engine.state().Vreflected, 104);
    EXPECT_EQ(engine.state().Lp, 1000);
    EXPECT_EQ(engine.state().NpNs, 8);
    const ResultView& view = engine.view();
    EXPECT_FALSE(view.lpAndRatioVisible);
    EXPECT_TRUE(view.vorVisible);
    EXPECT_FALSE(view.transformerPageAvailable);
    // No transformer is designed: its page stays unwritten.
    EXPECT_EQ(engine.result().Np, "");
    expectNear(engine.result().Graph1Duty.points.front(), 85, 49.75604151500282);
    expectNear(engine.result().Graph5Irmss.points.back(), 300, 2.6930238103178645);
}

INSTANTIATE_TEST_SUITE_P(BothLocales, WorkedDesign, testing::Values(Point, Comma),
                         [](const auto& info) {
                             return info.param.decimal == '.' ? "Point" : "Comma";
                         });

TEST(DesignRun, SixtyHertzMainsUsesItsOwnQuarterPeriodAndSearchLengths) {
    DesignSpec spec = workedSpec();
    spec.LineFrequency = LineFrequency::Hz60;
    const DesignEngine engine = runAccepted(spec, Point);
    const EngineState& state = engine.state();
    EXPECT_EQ(state.Tquarter, 0.00416);
    EXPECT_EQ(state.LineFrequency, LineFrequency::Hz60);
    EXPECT_EQ(state.VminSteps, 1640);
    EXPECT_EQ(state.CurveVminSteps, 410);
    EXPECT_EQ(engine.result().C2, "75.99");
    EXPECT_EQ(engine.result().C2Standard, " 100");
    EXPECT_EQ(engine.result().Vmin, "101.1");
    EXPECT_EQ(engine.result().Crip, "19.11");
    EXPECT_EQ(engine.result().Lp, "532");
    EXPECT_EQ(engine.result().Np, "83");
    expectNear(engine.result().Graph1Duty.points.front(), 85, 50.95270547515218);
    expectNear(engine.result().Graph6Poff.points.back(), 300, 1.4644912891752708);
}

TEST(DesignRun, ForcedCoreUsesTheTypedAreaAndShowsTheTypedTexts) {
    DesignSpec spec = workedSpec();
    spec.CoreChoice = CoreSource::Forced;
    spec.TipoCore = "EFD25";
    spec.Areaequ = "0.58";
    spec.Grade = "N87";
    const DesignEngine engine = runAccepted(spec, Point);
    const DesignResult& result = engine.result();
    EXPECT_EQ(result.Coret, "EFD25");
    EXPECT_EQ(result.Ae, "0.58");
    EXPECT_EQ(result.Gra, "N87");
    EXPECT_EQ(result.Np, "46");
    EXPECT_EQ(result.Ns, "5.842");
    EXPECT_EQ(result.Gap, "0.274436");
}

TEST(DesignRun, EveryVariantPicksItsDeviceClampAndAuxiliaryWinding) {
    for (const Regulation regulation : {Regulation::Primary, Regulation::Secondary}) {
        const auto& devices = DeviceListEntries(regulation);
        for (int index = 0; index < static_cast<int>(devices.size()); ++index) {
            DesignSpec spec = workedSpec();
            spec.RegulationType = regulation;
            spec.DeviceIndex = index;
            spec.DeviceText = devices[static_cast<std::size_t>(index)];
            spec.CompeiGain = "0.5";
            spec.Startt = "10";
            const int variant = CircuitVariantFor(regulation, index);
            // The window sets the variant on a device pick; Continue sets it
            // again under secondary regulation.
            spec.CircuitVariant = regulation == Regulation::Primary ? variant : -1;
            SCOPED_TRACE("variant " + std::to_string(variant));
            const DesignEngine engine = runAccepted(spec, Point);
            const EngineState& state = engine.state();
            const bool rcd = IsRcdClampText(spec.DeviceText);
            const bool norix50 = index % 4 >= 2; // the list's third and fourth entries of four

            EXPECT_EQ(spec.CircuitVariant, variant);
            EXPECT_EQ(state.Device, norix50 ? Device::Norix50 : Device::Norix100);
            EXPECT_EQ(engine.view().rcdRowsVisible, rcd);
            EXPECT_EQ(engine.view().vzVisible, !rcd);
            EXPECT_EQ(state.Vdrain, state.Vreflected + ((rcd ? state.Vclamp : state.Vz) + 373));
            // 13.7 V on the supply winding with primary regulation, 10.7 V with secondary.
            EXPECT_EQ(engine.result().Aux, regulation == Regulation::Primary ? "11.65" : "9.1");
            // The Norix50's loss model (higher on-resistance, lower switching
            // coefficients) at the first point of the sweep.
            expectNear(engine.result().Graph3Totpon.points.front(), 85,
                       norix50 ? 1.4969307661375921 : 0.8818224090263566);
        }
    }
}

TEST(DesignRun, GivenTransformerIsContinuousAtMorePointsThanTheDesignedOne) {
    // The same converter once designed (the pages' margin above the
    // boundary) and once given with the designed Lp and Vreflected (the
    // boundary itself).
    DesignSpec designed = workedSpec();
    designed.Vor = "130";
    const DesignEngine first = runAccepted(designed, Point);
    ASSERT_EQ(first.result().Lp, "711");

    DesignSpec given = givenTransformerSpec();
    given.L1 = "711";
    given.NPNS = "10"; // (12 + 1) * 10 = 130 V
    const DesignEngine second = runAccepted(given, Point);
    ASSERT_EQ(second.state().Vreflected, 130);

    EXPECT_EQ(first.result().Opmode, " DISCONTINUOUS");
    EXPECT_EQ(second.result().Opmode, " CONTINUOUS up to 85 V");
    const EngineState& state = second.state();
    const double sum = (state.TonCurve[0] + state.TresetCurve[0]) / state.Tsw;
    EXPECT_GT(sum, ConductionBoundary);
    EXPECT_LE(sum, DesignedContinuousThreshold);
}

TEST(DesignRun, LossesAtSixtyDegreesDifferOnlyByTheConductionTerm) {
    DesignSpec spec = workedSpec();
    const DesignEngine engine = runAccepted(spec, Point);
    const DesignResult& result = engine.result();
    const EngineState& state = engine.state();
    constexpr double OnResistanceStep = 4.2 - 3; // ohm, Norix100 at 100 and 60 degC
    constexpr double SumTolerance = 1e-12;       // W, the two totals are sums of the same terms
    for (std::size_t i = 0; i < result.Graph3Totpon.points.size(); ++i) {
        const double irms = state.IrmsPCurve[i];
        EXPECT_NEAR(result.Graph3Totpon.points[i].y - result.Graph6Poff.points[i].y,
                    OnResistanceStep * irms * irms, SumTolerance)
            << "point " << i + 1;
    }
}

TEST(DesignRun, SweepStartsAtTheFiveVoltStepBelowVoltMin) {
    struct Case {
        const char* voltMin;
        double start;
        std::size_t points;
    };
    for (const Case c : {Case{"90", 90, 43}, Case{"88", 85, 44}, Case{"195", 195, 22}}) {
        SCOPED_TRACE(c.voltMin);
        DesignSpec spec = workedSpec();
        spec.VoltMin = c.voltMin;
        DesignEngine engine = runAccepted(spec, Point);
        EXPECT_EQ(engine.state().VmainsStart, c.start);
        EXPECT_EQ(engine.result().Graph4Irmsp.points.size(), c.points);
        EXPECT_EQ(engine.result().Graph4Irmsp.points.back().x, 300);
        const auto choices = engine.mainsVoltageChoices();
        ASSERT_EQ(choices.size(), c.points);
        EXPECT_EQ(choices.front(), FormatGeneral(c.start, Point));
        EXPECT_EQ(choices.back(), "300");
    }
}

TEST(CapacitorPick, RefusesBelowTheChoiceAndRerunsWithALargerOne) {
    DesignSpec spec = workedSpec();
    DesignEngine engine = runAccepted(spec, Point);
    const std::string vminBefore = engine.result().Vmin;
    const std::string ripBefore = engine.result().Crip;

    EXPECT_EQ(engine.PickStandardCapacitor(spec, " "), std::nullopt);
    EXPECT_EQ(engine.state().C2Chosen, 0);

    EXPECT_EQ(engine.PickStandardCapacitor(spec, "100"),
              "Select a standard value higher than the calculated one !!!!");
    EXPECT_EQ(engine.state().C2Chosen, 0);
    EXPECT_EQ(engine.result().C2Standard, " 150");
    EXPECT_EQ(engine.PickStandardCapacitor(spec, "4x7"),
              "Select a standard value higher than the calculated one !!!!");
    EXPECT_EQ(engine.state().C2Chosen, 0);

    // The automatic choice itself is accepted and changes nothing.
    EXPECT_EQ(engine.PickStandardCapacitor(spec, "150"), std::nullopt);
    EXPECT_EQ(engine.state().C2Chosen, 1);
    EXPECT_EQ(engine.result().Vmin, vminBefore);

    EXPECT_EQ(engine.PickStandardCapacitor(spec, "220"), std::nullopt);
    EXPECT_EQ(engine.result().C2Standard, " 220");
    EXPECT_EQ(engine.result().C2, "91.34"); // the computed value stays
    EXPECT_DOUBLE_EQ(engine.state().C2Effective, 0.8 * 220e-6);
    EXPECT_GT(std::stod(engine.result().Vmin), std::stod(vminBefore));
    EXPECT_LT(std::stod(engine.result().Crip), std::stod(ripBefore));

    // Continue chooses afresh.
    ASSERT_TRUE(engine.ValidateSpecification(spec, {}).accepted);
    EXPECT_EQ(engine.state().C2Chosen, 0);
    engine.RunDesignEngine(spec);
    EXPECT_EQ(engine.result().C2Standard, " 150");
}

TEST(CapacitorPick, AComputedCapacitorAboveTheListRefusesEveryEntry) {
    DesignSpec spec = workedSpec();
    spec.OutPw = "100";
    spec.Effi = "0.3";
    spec.Inripple = "10";
    DesignEngine engine = runAccepted(spec, Point);
    EXPECT_EQ(engine.result().C2, "2462.58");
    EXPECT_EQ(engine.result().C2Standard, " 3078.225");
    EXPECT_EQ(engine.result().C2Label, "Computed Input Capacitor(uF):");
    EXPECT_EQ(engine.result().War,
              " In the calculation, the computed  input capacitor value is reduced by 20%, to "
              "take into account its precision (+-20%).");
    EXPECT_DOUBLE_EQ(engine.state().C2Effective, 0.8 * 3078.225 / 1000000);
    EXPECT_EQ(engine.PickStandardCapacitor(spec, "440"),
              "Select a standard value higher than the calculated one !!!!");
    EXPECT_EQ(engine.state().C2Chosen, 0);
}

// A step that fails leaves the previous run's text and value; the steps after
// it go on with what is left.
TEST(ErrorRule, DutyCycleOfOneOrMoreKeepsTheSecondaryRms) {
    DesignSpec spec = workedSpec();
    DesignEngine engine = runAccepted(spec, Point);
    ASSERT_EQ(engine.result().Isrms, "2.72");

    // A capacitor far too small for the load: the bus collapses to almost 0 V.
    engine.mutableState().C2Chosen = 1;
    engine.mutableState().C2Selected = 1e-9;
    engine.RunDesignEngine(spec);
    EXPECT_EQ(engine.result().Vmin, ".2");
    EXPECT_EQ(engine.result().Dmax, "1.05");
    EXPECT_EQ(engine.result().Ipeaks, "-66.67");
    EXPECT_EQ(engine.result().Isrms, "2.72");
    EXPECT_EQ(engine.state().IsrmsText, "2.72");
    EXPECT_TRUE(engine.view().vminRed);
    EXPECT_EQ(engine.view().limitMessages.front(),
              "Minimum DC Input Voltage too low. Please decrease the Input ripple !!!");
}

TEST(ErrorRule, InductanceAbove32767MicrohenryKeepsThePreviousLp) {
    DesignSpec spec = workedSpec();
    DesignEngine engine = runAccepted(spec, Point);
    ASSERT_EQ(engine.result().Lp, "552");

    // High mains, low power and a low switching frequency ask for about 72 mH.
    DesignSpec high = workedSpec();
    high.VoltMin = "195";
    high.OutPw = "5";
    high.Swfrequ = "10000";
    high.Vor = "150";
    ASSERT_TRUE(engine.ValidateSpecification(high, {}).accepted);
    engine.RunDesignEngine(high);
    EXPECT_EQ(engine.result().Ipeak, ".13");
    EXPECT_EQ(engine.result().Lp, "552");
    EXPECT_EQ(engine.state().Lp, 552);
    // The transformer goes on with the kept inductance: 552 uH at 0.13 A on the E20.
    EXPECT_EQ(engine.result().Np, "12");
}

TEST(ErrorRule, UnreadablePeakCurrentTextKeepsEveryStepThatReadsIt) {
    DesignSpec spec = workedSpec();
    DesignEngine engine = runAccepted(spec, Point);
    const DesignResult before = engine.result();

    // An efficiency the check would refuse gives a peak current below 0.005 A,
    // shown as a lone separator that cannot be read back.
    DesignSpec odd = spec;
    odd.Effi = "1000";
    engine.RunDesignEngine(odd);
    const DesignResult& after = engine.result();
    EXPECT_EQ(after.Ipeak, ".");
    for (auto field : {&DesignResult::Lp, &DesignResult::Iprms, &DesignResult::Ccsn,
                       &DesignResult::Rcsn, &DesignResult::Np, &DesignResult::Gap})
        EXPECT_EQ(after.*field, before.*field);
    EXPECT_EQ(engine.state().Lp, 552);
    EXPECT_FALSE(engine.view().ipeakRed);
}

TEST(ErrorRule, NoSpecificationMakesTheRunThrow) {
    const std::vector<DesignSpec> specs = [] {
        DesignSpec empty;
        DesignSpec letters = workedSpec();
        for (auto field : {&DesignSpec::VoltMin, &DesignSpec::VoltMax, &DesignSpec::Swfrequ,
                           &DesignSpec::OutPw, &DesignSpec::Effi, &DesignSpec::Vor})
            letters.*field = "abc";
        DesignSpec zeros = givenTransformerSpec();
        for (auto field : {&DesignSpec::VoltMin, &DesignSpec::Swfrequ, &DesignSpec::OutPw,
                           &DesignSpec::L1, &DesignSpec::NPNS, &DesignSpec::Llk})
            zeros.*field = "0";
        DesignSpec huge = workedSpec();
        huge.VoltMin = "100000";
        huge.Swfrequ = "1";
        return std::vector<DesignSpec>{empty, letters, zeros, huge};
    }();
    for (const DesignSpec& spec : specs) {
        DesignEngine engine;
        EXPECT_NO_THROW(engine.RunDesignEngine(spec));
        EXPECT_NO_THROW(engine.RunDesignEngine(spec));
        EXPECT_NO_THROW(engine.DrawWaveforms(spec, WaveformSource::OverviewList, "abc"));
        EXPECT_NO_THROW(engine.PickStandardCapacitor(spec, "47"));
    }
    DesignEngine engine;
    engine.RunDesignEngine(DesignSpec{});
    EXPECT_EQ(engine.result().Lp, "");
    EXPECT_EQ(engine.result().C2, "");
}
