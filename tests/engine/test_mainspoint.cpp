// The operating point at a mains voltage against the sweep and the drawing,
// and the values the engine keeps beside the rounded result boxes.

#include "designengine.h"
#include "fixturedesigns.h"
#include "mainspoint.h"
#include "workeddesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace norix;

namespace {

using Design = test::NamedSpec;

// Every fixture that passes the check, and the worked design at 60 Hz, with
// a given transformer, and at the top of the mains range.
std::vector<Design> designs() {
    std::vector<Design> out = test::AcceptedFixtureSpecs();
    DesignSpec sixty = test::workedSpec();
    sixty.LineFrequency = LineFrequency::Hz60;
    out.push_back({"worked at 60 Hz", sixty});
    out.push_back({"given transformer", test::givenTransformerSpec()});
    DesignSpec high = test::workedSpec();
    high.VoltMin = "195";
    high.VoltMax = "300";
    out.push_back({"worked from 195 V", high});
    return out;
}

TEST(MainsOperatingPoint, TheWaveformsAtTheFirstSweptVoltageStandOnTheSweepsFirstValley) {
    const std::vector<Design> all = designs();
    ASSERT_GE(all.size(), 18u);
    for (Design design : all) {
        SCOPED_TRACE(design.name);
        DesignEngine engine(NumberLocale::point());
        ASSERT_TRUE(engine.ValidateSpecification(design.spec, {}).accepted);
        engine.RunDesignEngine(design.spec);
        const EngineState& state = engine.state();
        ASSERT_FALSE(state.VminCurve.empty());

        const MainsOperatingPoint point = OperatingPointAtMains(
            state.VmainsStart, state, ToNumber(design.spec.OutPw, engine.locale()),
            ToNumber(design.spec.Effi, engine.locale()));
        ASSERT_TRUE(point.valley && point.valleyStep);
        // The same instant of the search: the sweep's own expression at the
        // point's step is its first valley to the bit. The two expressions
        // multiply in another order, so the voltages agree to rounding.
        const BusValleySearch sweepOrder(ValleyArithmetic::Sweep, Hertz(state.LineFrequency),
                                         state.Tquarter, CurveSearchTimeStep, state.CurveVminSteps);
        EXPECT_EQ(sweepOrder.valleyVoltage(*point.valleyStep, point.vpk), state.VminCurve.front());
        EXPECT_DOUBLE_EQ(*point.valley, state.VminCurve.front());

        // The drawing the run made at that voltage: its mode and the drain's
        // plateau at the valley plus the reflected voltage.
        ASSERT_TRUE(point.converter.modeRatio);
        EXPECT_EQ(state.WaveformModeRatio, *point.converter.modeRatio);
        const double plateau = state.Vreflected + *point.valley;
        const auto& drain = engine.result().Graph8Vd.points;
        EXPECT_TRUE(std::any_of(drain.begin(), drain.end(),
                                [&](const ChartPoint& p) { return p.y == plateau; }));
    }
}

// The values behind the boxes show as the boxes do, in the units the boxes
// name, and the continuous flag reads as the operation mode does.
TEST(MainsOperatingPoint, TheValuesBehindTheRoundedBoxesShowAsTheBoxes) {
    for (const NumberLocale& locale : {NumberLocale::point(), NumberLocale::comma()}) {
        for (Design design : designs()) {
            SCOPED_TRACE(design.name + " with " + locale.decimal);
            for (std::string* text :
                 {&design.spec.Effi, &design.spec.Fcripple, &design.spec.Scripple,
                  &design.spec.OutVol, &design.spec.NPNS, &design.spec.OutPwm,
                  &design.spec.CompeiGain, &design.spec.Areaequ})
                *text = test::typed(*text, locale);
            DesignEngine engine(locale);
            ASSERT_TRUE(engine.ValidateSpecification(design.spec, {}).accepted);
            engine.RunDesignEngine(design.spec);
            const EngineState& state = engine.state();
            const DesignResult& result = engine.result();
            const struct {
                const char* name;
                double value;
                const std::string& text;
            } boxes[] = {
                {"Ll", state.Ll, result.Ll},       {"Cssn", state.Cssn, result.Cssn},
                {"Rssn", state.Rssn, result.Rssn}, {"Prx", state.Prx, result.Prx},
                {"L2", state.L2, result.L2},
            };
            for (const auto& box : boxes)
                EXPECT_EQ(FormatMasked(box.value, "###.##", locale), box.text) << box.name;
            EXPECT_EQ(state.OpmodeContinuous, result.Opmode.rfind(" CONTINUOUS", 0) == 0);
        }
    }
}

} // namespace
