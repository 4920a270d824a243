#include "stabilityinputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace norix;

namespace {

// A finished design with every field the hand-over could read filled in,
// and transformer result boxes that also hold turns, so that a case shows
// which source it takes.
struct Design {
    DesignSpec spec;
    DesignResult result;
    EngineState state;
};

Design finishedDesign(Regulation regulation, int deviceIndex, const NumberLocale& locale) {
    const char decimal = locale.decimal;
    Design d;
    d.spec.RegulationType = regulation;
    d.spec.DeviceIndex = deviceIndex;
    d.spec.DeviceText = DeviceListEntries(regulation)[static_cast<std::size_t>(deviceIndex)];
    d.spec.OutVol = "12";
    d.spec.OutPw = "20";
    d.spec.OutPwm = "2";
    d.spec.Swfrequ = "100000";
    d.spec.Effi = std::string("0") + decimal + "8";
    d.spec.CoRo = "65";
    d.spec.CompeiGain = std::string("0") + decimal + "5";
    d.spec.Startt = "10";
    d.spec.N2 = "8";
    d.spec.Na = "4";
    d.result.C7 = std::string("470") + decimal;
    d.result.C8 = std::string("220") + decimal;
    d.result.Ipeak = std::string("1") + decimal + "2";
    d.result.Ns = std::string("9") + decimal + "5";
    d.result.Aux = std::string("7") + decimal + "6";
    d.state.Lp = 800;
    return d;
}

struct Case {
    const char* name;
    Regulation regulation;
    int deviceIndex;
    NumberLocale locale;
    std::function<void(Design&)> change;
    int variant;
    Device device;
    std::optional<double> turnsRatio, ipeak, gain, startt;
};

} // namespace

TEST(BuildStabilityInputs, TakesEachFieldFromItsSourceForTheVariant) {
    const NumberLocale point = NumberLocale::point();
    const NumberLocale comma = NumberLocale::comma();
    const auto keep = [](Design&) {};
    const auto given = [](Design& d) { d.spec.TransformerDesign = false; };
    const Case cases[] = {
        {"primary, designed transformer: Ns / Aux", Regulation::Primary, 0, point, keep, 0,
         Device::Norix100, 9.5 / 7.6, std::nullopt, std::nullopt, std::nullopt},
        {"primary Norix50", Regulation::Primary, 3, comma, keep, 3, Device::Norix50, 9.5 / 7.6,
         std::nullopt, std::nullopt, std::nullopt},
        // A given transformer has no transformer results: its own turns count.
        {"primary, given transformer: N2 / Na", Regulation::Primary, 0, point, given, 0,
         Device::Norix100, 2.0, std::nullopt, std::nullopt, std::nullopt},
        {"secondary with soft start, comma", Regulation::Secondary, 2, comma, keep, 6,
         Device::Norix50, 9.5 / 7.6, 1.2, 0.5, 10},
        {"secondary POT1, given transformer", Regulation::Secondary, 5, point, given, 9,
         Device::Norix100, 2.0, 1.2, 0.5, std::nullopt},
        {"auxiliary turns shown as a lone separator", Regulation::Primary, 0, point,
         [](Design& d) { d.result.Aux = "."; }, 0, Device::Norix100, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"no auxiliary turns given", Regulation::Secondary, 0, point,
         [](Design& d) { d.spec.TransformerDesign = false, d.spec.Na = "0"; }, 4, Device::Norix100,
         std::nullopt, 1.2, 0.5, 10},
        {"no device entry chosen", Regulation::Secondary, 0, point,
         [](Design& d) { d.spec.DeviceIndex = -1; }, -1, Device::Norix100, 9.5 / 7.6, 1.2, 0.5,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Design d = finishedDesign(c.regulation, c.deviceIndex, c.locale);
        c.change(d);
        const auto in = BuildStabilityInputs(d.spec, d.result, d.state, c.locale);
        EXPECT_EQ(in.RegulationType, c.regulation);
        EXPECT_EQ(in.CircuitVariant, c.variant);
        EXPECT_EQ(in.Device, c.device);
        EXPECT_EQ(in.Lp, 800);
        EXPECT_EQ(in.C7, d.result.C7);
        EXPECT_EQ(in.Effi, d.spec.Effi);
        ASSERT_EQ(in.TurnsRatio.has_value(), c.turnsRatio.has_value());
        if (c.turnsRatio) {
            EXPECT_DOUBLE_EQ(*in.TurnsRatio, *c.turnsRatio);
        }
        EXPECT_EQ(in.Ipeak, c.ipeak);
        EXPECT_EQ(in.CompeiGain, c.gain);
        EXPECT_EQ(in.Startt, c.startt);
    }
}
