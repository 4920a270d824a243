// The design review: each check on a fixture that passes it and on one that
// trips it (a fixture as it is, its run with one value moved past the
// limit, or the parts fitted in place of the listed ones); the result
// pages' limits taken as the pages decide them; the suggested parts; the
// checks a design cannot have; and the estimates' physics on their own.

#include "catalogue.h"
#include "clampestimate.h"
#include "compensation_json.h"
#include "designcheck.h"
#include "designrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norix {
namespace {

DesignSession runFixture(const std::string& name) {
    DesignSession run(NumberLocale::point());
    EXPECT_EQ(cli::OpenAndRunProject(std::string(NORIX_FIXTURES_DIR) + "/" + name, run),
              cli::ExitOk);
    return run;
}

const DesignCheckItem* find(const DesignCheck& check, const std::string& id) {
    for (const DesignCheckItem& item : check.items)
        if (item.id == id)
            return &item;
    return nullptr;
}

struct Case {
    const char* fixture;
    const char* id;
    std::function<void(DesignSpec&, EngineState&)> change; // empty: the fixture as it is
    FittedParts fitted;
    Verdict expected;
    const char* messagePart;
    const char* suggestionPart = nullptr; // the suggestion must hold it
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.fixture << " " << c.id;
}

class EachCheck : public testing::TestWithParam<Case> {};

TEST_P(EachCheck, GivesItsVerdict) {
    const Case& c = GetParam();
    DesignSession run = runFixture(c.fixture);
    DesignSpec spec = run.spec();
    if (c.change)
        c.change(spec, run.engine().mutableState());
    const DesignCheck check = CheckDesign(spec, run.engine(), c.fitted);
    const DesignCheckItem* item = find(check, c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(item->verdict, c.expected) << item->message;
    EXPECT_NE(item->message.find(c.messagePart), std::string::npos) << item->message;
    EXPECT_EQ(item->message.back(), '.');
    if (c.suggestionPart) {
        EXPECT_NE(item->suggestion.find(c.suggestionPart), std::string::npos) << item->suggestion;
    }
    if (c.expected == Verdict::Pass) {
        EXPECT_EQ(item->suggestion, "");
    }
    EXPECT_FALSE(item->group.empty());
    EXPECT_EQ(check.anyFailed(),
              std::any_of(check.items.begin(), check.items.end(), [](const DesignCheckItem& other) {
                  return other.verdict == Verdict::Fail;
              }));
}

const char* const Worked = "primary-suggested.sro"; // 85-264 V, 12 V, 20 W, RCD
using S = DesignSpec;
using E = EngineState;
const FittedParts Listed;

FittedParts clamp(double c10Nf, double rxKiloohm) {
    FittedParts parts;
    parts.c10Nf = c10Nf;
    parts.rxKiloohm = rxKiloohm;
    return parts;
}
FittedParts zener(double volts) {
    FittedParts parts;
    parts.zenerVolts = volts;
    return parts;
}
FittedParts rectifier(const char* name) {
    FittedParts parts;
    parts.rectifier = name;
    return parts;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EachCheck,
    testing::Values(
        // Ton + Treset against the period at the minimum bus.
        Case{"secondary-given.sro", "mode", {}, Listed, Verdict::Pass, "continuous"},
        Case{Worked,
             "mode",
             {},
             Listed,
             Verdict::Warning,
             "102.6 % of the period: continuous, within 5 %"},
        Case{Worked, "mode", [](S&, E& e) { e.Vmin = 60; }, Listed, Verdict::Warning,
             "while the pages show DISCONTINUOUS"},
        // The result page's drain voltage against the 600 V rating.
        Case{Worked, "drain", [](S&, E& e) { e.Vdrain = 500; }, Listed, Verdict::Pass,
             "more than 10 %"},
        Case{Worked, "drain", {}, Listed, Verdict::Warning, "593.6 V is within 10 % of the 600 V"},
        // The true peak against the current limit, less its 10 % tolerance.
        Case{Worked,
             "peak-current-true",
             {},
             Listed,
             Verdict::Pass,
             "IC1 switches 0.9521 A at its peak"},
        Case{Worked, "peak-current-true", [](S&, E& e) { e.Lp = 64; }, Listed, Verdict::Warning,
             "within the 10 % tolerance of the 3 A current limit"},
        Case{"variant-8.sro",
             "peak-current-true",
             {},
             Listed,
             Verdict::Fail,
             "4.358 A at its peak (4.356 A at the highest mains) against the result page's 4.35 "
             "A, above the 3 A current limit"},
        // The continuous duty cycle against the device's 0.7.
        Case{Worked, "duty", {}, Listed, Verdict::Pass, "on for 0.4882 of the period"},
        Case{Worked, "duty", [](S&, E& e) { e.Vmin = 40; }, Listed, Verdict::Fail,
             "more than the 0.7 the Norix100 allows"},
        // The true RMS current against the result page's.
        Case{Worked, "primary-rms", {}, Listed, Verdict::Pass, "0.3892 A RMS at the lowest mains"},
        Case{"variant-2.sro",
             "primary-rms",
             {},
             Listed,
             Verdict::Warning,
             "0.3411 A RMS at the lowest mains and 0.1623 A at the highest, more than 10 % above "
             "the result page's 0.18 A"},
        // The clamp's energy balance at the highest mains, and the parts
        // that keep the drain within 540 V.
        Case{Worked,
             "drain-peak",
             {},
             Listed,
             Verdict::Fail,
             "C10 swings from 113.3 to 292.9 V above the 373.4 V bus, so the drain peaks at 666.3 "
             "V, above the 600 V rating",
             "C10 5.6 nF and Rx 18 kohm, 3 W: the drain peaks at 538.4 V"},
        Case{Worked,
             "drain-peak",
             {},
             clamp(2.2, 27),
             Verdict::Warning,
             "above the derated 540 V",
             "C10 5.6 nF"},
        Case{Worked, "drain-peak", {}, clamp(5.6, 18), Verdict::Pass, "within the derated 540 V"},
        Case{"variant-3.sro",
             "drain-peak",
             {},
             Listed,
             Verdict::Fail,
             "the 220 V suppressor D4 rises 15.08 V at 0.922 A, so the drain peaks at 608.4 V",
             "D4 1.5KE150A"},
        Case{"variant-3.sro", "drain-peak", {}, zener(150), Verdict::Pass, "within the derated"},
        // Rx's power with the magnetising share against the result page's.
        Case{Worked,
             "clamp-power",
             {},
             Listed,
             Verdict::Warning,
             "the 39 kohm Rx dissipates 0.9849 W at the highest mains, more than the 0.5221 W",
             "Rx rated 2 W."},
        // Rx C10 = 39 kohm x 0.27 nF = 10.53 us against the period.
        Case{Worked, "clamp-rc", [](S&, E& e) { e.Tsw = 5e-6; }, Listed, Verdict::Pass,
             "stays above"},
        Case{Worked, "clamp-rc", [](S&, E& e) { e.Tsw = 11e-6; }, Listed, Verdict::Fail, "empties"},
        // The listed Zener D4 breaks down at Vor + Vz.
        Case{"forced-core.sro", "zener", {}, Listed, Verdict::Pass, "400 V is well above"},
        Case{"variant-11.sro",
             "zener",
             {},
             Listed,
             Verdict::Warning,
             "220 V is less than 1.5 times"},
        Case{"variant-3.sro",
             "zener",
             {},
             zener(100),
             Verdict::Fail,
             "100 V is not above the reflected voltage of 120 V"},
        Case{"variant-3.sro", "zener-power", {}, Listed, Verdict::Pass, "D4 takes 1.548 W"},
        Case{"variant-11.sro", "zener-power", {}, Listed, Verdict::Warning, "more than half"},
        Case{"variant-11.sro", "zener-power", {}, zener(160), Verdict::Fail, "use a BZW50"},
        // Lp Ipeak / (Np Ae) at the true peak: 552 uH, 0.9521 A, 85 turns, 0.312 cm2.
        Case{Worked, "flux", {}, Listed, Verdict::Pass, "1982 G stays below 80 % of the 3800 G"},
        Case{Worked, "flux", [](S&, E& e) { e.Lp *= 2.5; }, Listed, Verdict::Warning, "above 80 %"},
        Case{Worked, "flux", [](S&, E& e) { e.Lp *= 4; }, Listed, Verdict::Fail, "saturates 3C85"},
        Case{Worked, "flux", [](S& s, E&) { s.Grade = "N99"; }, Listed, Verdict::Warning,
             "not in the catalogue"},
        // The same at the device's current limit.
        Case{Worked,
             "flux-limit",
             {},
             Listed,
             Verdict::Fail,
             "At the 3 A current limit of the Norix100 TR1's core reaches 6244 G, above the 3800 G",
             "Np 175 turns"},
        Case{"variant-3.sro", "flux-limit", {}, Listed, Verdict::Warning, "3558 G, above 80 %"},
        Case{"variant-4.sro", "flux-limit", {}, Listed, Verdict::Pass, "2282 G, below 80 %"},
        // D2 blocks Vout + the bus peak over Np/Ns.
        Case{Worked,
             "rectifier-voltage",
             {},
             Listed,
             Verdict::Pass,
             "59.44 V, within 80 % of the 100 V of the BYW81-100"},
        Case{"variant-10.sro",
             "rectifier-voltage",
             {},
             Listed,
             Verdict::Warning,
             "more than 80 % of the 50 V of the QSB850",
             "D2 BYW81-100 (100 V)."},
        Case{"variant-4.sro",
             "rectifier-voltage",
             {},
             Listed,
             Verdict::Fail,
             "187.8 V, above the 100 V of the BYW81-100",
             "D2 rated 250 V or more"},
        Case{"variant-4.sro",
             "rectifier-voltage",
             {},
             rectifier("BYW81-200"),
             Verdict::Warning,
             "more than 80 % of the 200 V of the BYW81-200"},
        Case{Worked, "rectifier-current", {}, Listed, Verdict::Pass, "1.667 A output current"},
        // sqrt(Isrms^2 - Iout^2) against 1.5 A per 1000 uF.
        Case{Worked, "output-ripple", [](S&, E& e) { e.C7 = 2200; }, Listed, Verdict::Pass,
             "within 80 %"},
        Case{"variant-2.sro",
             "output-ripple",
             {},
             Listed,
             Verdict::Warning,
             "2.541 A RMS, above 80 % of the 3 A"},
        Case{"variant-11.sro", "output-ripple", {}, Listed, Verdict::Fail, "above the"},
        // The TL431 variants: IC2's cathode and ISO1's LED at saturation.
        Case{"secondary-given.sro",
             "tl431-voltage",
             {},
             Listed,
             Verdict::Pass,
             "12 V output, within the 36 V"},
        Case{"variant-4.sro",
             "tl431-voltage",
             {},
             Listed,
             Verdict::Fail,
             "48 V output, above the 36 V of the TL431"},
        Case{"variant-4.sro",
             "opto-current",
             {},
             Listed,
             Verdict::Fail,
             "IC2 sinks 791.1 mA through the 56 ohm R6, 790.1 mA of it in the LED of the 4N25, "
             "above its 60 mA and above the 100 mA of the TL431",
             "R6 1000 ohm or more"},
        Case{"variant-8.sro", "opto-current", {}, Listed, Verdict::Pass, "2.85 mA through POT1"},
        // The mains side at the lowest mains.
        Case{Worked,
             "fuse-current",
             {},
             Listed,
             Verdict::Pass,
             "0.6346 A RMS in pulses of 2.737 A through F1, within 75 % of its 2 A"},
        Case{"variant-4.sro",
             "fuse-current",
             {},
             Listed,
             Verdict::Warning,
             "more than 75 %",
             "F1 2.5 A"},
        Case{"variant-8.sro",
             "fuse-current",
             {},
             Listed,
             Verdict::Fail,
             "2.818 A RMS in pulses of 11.28 A through F1, above its 2 A",
             "F1 4 A"},
        Case{Worked, "bridge-current", {}, Listed, Verdict::Pass, "0.2187 A on average"},
        Case{"variant-8.sro",
             "bridge-current",
             {},
             Listed,
             Verdict::Fail,
             "1.045 A on average, above its 1 A",
             "BR1 400 V, 1.5 A."},
        Case{Worked,
             "input-ripple-current",
             {},
             Listed,
             Verdict::Pass,
             "0.6704 A in all, within 80 % of the 1.225 A a 150 uF capacitor"},
        Case{"variant-8.sro",
             "input-ripple-current",
             {},
             Listed,
             Verdict::Fail,
             "2.981 A in all, above the 2.318 A"},
        Case{Worked, "hold-up", {}, Listed, Verdict::Pass, "for 14.62 ms"},
        Case{"variant-11.sro",
             "hold-up",
             {},
             Listed,
             Verdict::Warning,
             "2.831 ms after the mains is lost, less than half a mains period",
             "C2 442 uF or more."},
        // The bus peak against C2's 400 V (450 V above 275 V of mains).
        Case{
            Worked, "input-capacitor", {}, Listed, Verdict::Pass, "373 V, below 95 % of the 400 V"},
        Case{Worked, "input-capacitor",
             [](S& s, E& e) {
                 s.VoltMax = "275";
                 e.VmaxDc = 389;
             },
             Listed, Verdict::Warning, "within 5 % of the 400 V"},
        Case{Worked, "input-capacitor",
             [](S& s, E& e) {
                 s.VoltMax = "276";
                 e.VmaxDc = 451;
             },
             Listed, Verdict::Fail, "above the 450 V"},
        // The construction sheet's 87:11 (10.795 secondary turns rounded, the
        // primary kept to the ratio): (12 + 0.7) 87 / 11 = 100.45 V.
        Case{Worked, "turns-reflected", {}, Listed, Verdict::Pass, "87:11 whole turns"},
        Case{Worked, "turns-reflected", [](S& s, E&) { s.Vor = "90"; }, Listed, Verdict::Warning,
             "more than 5 % off"},
        Case{Worked, "turns-reflected", [](S&, E& e) { e.VmaxDc = 500; }, Listed, Verdict::Fail,
             "lifts the drain above"},
        Case{Worked, "turns-duty", {}, Listed, Verdict::Pass, "0.5016, within 0.05 of the 0.5"},
        Case{Worked, "turns-duty", [](S& s, E&) { s.Vdson = "50"; }, Listed, Verdict::Warning,
             "more than 0.05 away"},
        // The loss budget's efficiency, near 78 %, against the typed 80 %; a
        // design typed for 85 % is more than five points off.
        Case{Worked, "efficiency", {}, Listed, Verdict::Pass, "within 5 points"},
        Case{Worked, "efficiency", [](S& s, E&) { s.Effi = "0.85"; }, Listed, Verdict::Warning,
             "sized for the wrong input power"},
        // The loop swept to half the switching frequency.
        Case{Worked,
             "phase-margin",
             {},
             Listed,
             Verdict::Pass,
             "77.2 deg at minimum power at 293.8 Hz"},
        Case{Worked,
             "gain-margin",
             {},
             Listed,
             Verdict::Pass,
             "up to 50000 Hz, where the gain is 41.4 dB below 0 dB"},
        Case{Worked, "conditional-stability", {}, Listed, Verdict::Pass, "stays above -180 deg"},
        Case{"secondary-given.sro",
             "conditional-stability",
             {},
             Listed,
             Verdict::Warning,
             "at nominal power from 1.758 to 17.99 Hz with 46.64 dB of gain or more"},
        Case{Worked, "loop-crossover", {}, Listed, Verdict::Pass, "crosses 0 dB"}));

// The three limits of the result pages: the review fails exactly where the
// pages turn a box red, whatever its own estimates say.
TEST(DesignCheck, FailsWhereTheResultPagesMarkALimitRed) {
    struct Run {
        const char* fixture;
        std::function<void(DesignSpec&)> change;
    };
    const Run runs[] = {
        {"variant-7.sro", {}},
        {"variant-8.sro", {}},
        {"variant-11.sro", {}},
        {Worked, {}},
        {"variant-3.sro", {}},
        // 40 W with a 60 V ripple at 85 V leaves a bus valley below 70 V.
        {Worked,
         [](DesignSpec& s) {
             s.OutPw = "40";
             s.Inripple = "60";
         }},
        // Vz rounds up to 100 V above a reflected 127.2 V: 600.2 V of drain.
        {"variant-3.sro",
         [](DesignSpec& s) {
             s.VoltMin = "85";
             s.Vor = "127.2";
         }},
    };
    int red = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.fixture);
        DesignSession run = runFixture(r.fixture);
        if (r.change) {
            DesignSpec spec = run.spec();
            r.change(spec);
            run.setSpec(spec);
            ASSERT_TRUE(run.check(0).accepted);
            run.run();
        }
        const ResultView& view = run.engine().view();
        const DesignCheck check = CheckDesign(run.spec(), run.engine());
        const std::pair<const char*, bool> limits[] = {{"bus-minimum", view.vminRed},
                                                       {"drain", view.vdrainRed},
                                                       {"peak-current", view.ipeakRed}};
        for (const auto& [id, isRed] : limits) {
            const DesignCheckItem* item = find(check, id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->verdict == Verdict::Fail, isRed) << id << ": " << item->message;
            red += isRed;
        }
        EXPECT_EQ(check.anyFailed() || !view.limitMessages.empty(), check.anyFailed());
    }
    EXPECT_EQ(red, 5); // three peak currents, one bus, one drain
}

// The clamp the review suggests passes its own clamp checks, and a design
// that otherwise passes then passes as a whole.
TEST(DesignCheck, TheSuggestedClampPasses) {
    for (const char* name : {"variant-0.sro", "variant-2.sro", "variant-4.sro", "variant-6.sro",
                             "variant-8.sro", "variant-10.sro", "secondary-given.sro"}) {
        SCOPED_TRACE(name);
        const DesignSession run = runFixture(name);
        const DesignCheck listed = CheckDesign(run.spec(), run.engine());
        ASSERT_TRUE(listed.estimates.rcdSuggestion);
        const RcdClampSuggestion& s = *listed.estimates.rcdSuggestion;
        EXPECT_LE(s.estimate.drainPeak, DrainDerating * DrainVoltageRating);
        EXPECT_GE(s.resistorRating, 2 * s.estimate.power);
        const DesignCheck fitted =
            CheckDesign(run.spec(), run.engine(), clamp(s.parts.c10 * 1e9, s.parts.rx / 1000));
        for (const char* id : {"drain-peak", "clamp-rc"})
            EXPECT_EQ(find(fitted, id)->verdict, Verdict::Pass) << id;
    }
    const DesignSession run = runFixture("variant-2.sro");
    EXPECT_TRUE(CheckDesign(run.spec(), run.engine()).anyFailed());
    EXPECT_FALSE(CheckDesign(run.spec(), run.engine(), clamp(2.2, 47)).anyFailed());
}

TEST(DesignCheck, LeavesOutWhatTheDesignDoesNotHave) {
    const DesignSession given = runFixture("secondary-given.sro");
    const DesignCheck check = CheckDesign(given.spec(), given.engine());
    for (const char* id : {"flux", "flux-limit", "turns-reflected", "turns-duty", "zener"})
        EXPECT_EQ(find(check, id), nullptr) << id;
    EXPECT_NE(find(check, "clamp-rc"), nullptr);

    const DesignSession zener = runFixture("forced-core.sro");
    const DesignCheck zenerCheck = CheckDesign(zener.spec(), zener.engine());
    for (const char* id : {"clamp-power", "clamp-rc", "tl431-voltage", "opto-current"})
        EXPECT_EQ(find(zenerCheck, id), nullptr) << id;
    EXPECT_TRUE(zenerCheck.estimates.zenerClamp);
    EXPECT_FALSE(zenerCheck.estimates.rcdClamp);

    const DesignSession pot1 = runFixture("variant-8.sro");
    EXPECT_EQ(find(CheckDesign(pot1.spec(), pot1.engine()), "tl431-voltage"), nullptr);

    EXPECT_TRUE(CheckDesign(given.spec(), DesignEngine()).items.empty());
}

TEST(DesignCheck, ChangesNothingOfTheDesign) {
    DesignSession run = runFixture("variant-4.sro");
    const EngineState before = run.engine().state();
    const DesignResult result = run.engine().result();
    CheckDesign(run.spec(), run.engine());
    const EngineState& after = run.engine().state();
    EXPECT_EQ(after.compensation.R6, before.compensation.R6);
    EXPECT_EQ(after.compensation.R7, before.compensation.R7);
    EXPECT_EQ(after.Vdrain, before.Vdrain);
    EXPECT_EQ(run.engine().result().Vz, result.Vz);
}

TEST(DesignCheck, NumbersShowFourSignificantDigits) {
    EXPECT_EQ(CheckNumberText(593.616780508098), "593.6");
    EXPECT_EQ(CheckNumberText(0.49576), "0.4958");
    EXPECT_EQ(CheckNumberText(1e-15), "0");
    EXPECT_EQ(CheckNumberText(3800), "3800");
    EXPECT_EQ(CheckNumberText(20095), "20095");
    // printf's forms: its exponent of at least two digits, its rounding.
    EXPECT_EQ(CheckNumberText(2.5e-7), "2.5e-07");
    EXPECT_EQ(CheckNumberText(-41.4349), "-41.43");
    EXPECT_EQ(CheckNumberText(9999.5), "1e+04");
    EXPECT_EQ(CheckNumberText(1e9), "1e+09");
    EXPECT_EQ(CheckNumberText(123456789.5), "123456790");
}

// --- The estimates on their own --------------------------------------------

FlybackStage stage() {
    FlybackStage s;
    s.lp = 552e-6;
    s.leakage = 11.04e-6;
    s.turnsRatio = 7.87;
    s.reflected = 100;
    s.frequency = 100000;
    s.outputVoltage = 12;
    s.outputPower = 20;
    s.efficiency = 0.8;
    return s;
}

// The triangle that stores Pin / f fills the period exactly at the
// boundary bus; just below it the trapezoid takes over with the same peak.
TEST(FlybackWaveforms, ContinuousAndDiscontinuousMeetAtTheBoundary) {
    const FlybackStage s = stage();
    const double peak = std::sqrt(2 * s.inputPower() / (s.lp * s.frequency));
    // Ton + Treset = Ipk Lp (1/V + 1/Vor) = T at the boundary bus.
    const double boundary = 1 / (1 / (peak * s.lp * s.frequency) - 1 / s.reflected);
    const FlybackWaveforms above = EstimateWaveforms(s, boundary * 1.0001);
    const FlybackWaveforms below = EstimateWaveforms(s, boundary * 0.9999);
    EXPECT_FALSE(above.continuous);
    EXPECT_TRUE(below.continuous);
    EXPECT_NEAR(above.primaryPeak, peak, 1e-9);
    EXPECT_NEAR(below.primaryPeak, peak, 1e-3 * peak);
    EXPECT_NEAR(below.primaryRms, above.primaryRms, 1e-3 * above.primaryRms);
    EXPECT_NEAR(below.primaryValley, 0, 1e-3 * peak);
    // Far into continuous conduction the peak is the mean on-current plus
    // half the ripple: at 60 V, D = 100 / 160, Imid = 25 / (60 D), ripple
    // 60 D T / Lp.
    const FlybackWaveforms deep = EstimateWaveforms(s, 60);
    const double d = 100.0 / 160;
    EXPECT_DOUBLE_EQ(deep.dutyCycle, d);
    EXPECT_NEAR(deep.primaryPeak, 25 / (60 * d) + 60 * d * 1e-5 / s.lp / 2, 1e-12);
    EXPECT_NEAR(deep.primaryMean * 60, s.inputPower(), 1e-9);
}

// With C10 large its ripple vanishes and the balance becomes the textbook
// steady state Vc (Vc - Vor) = 1/2 Ll Ipk^2 f Rx; with the listed C10 the
// charge balance 1/2 Ll Ipk^2 = C10 (Vh - Vl) ((Vh + Vl) / 2 - Vor) holds.
TEST(ClampEstimate, EnergyBalanceOfTheRcdClamp) {
    const FlybackStage s = stage();
    const double ipk = 0.95, rx = 39000;
    const auto stiff = EstimateRcdClamp(s, {1e-3, rx}, 373, ipk);
    ASSERT_TRUE(stiff);
    const double k = 0.5 * s.leakage * ipk * ipk * s.frequency * rx;
    const double vc = s.reflected / 2 + std::sqrt(s.reflected * s.reflected / 4 + k);
    EXPECT_NEAR(stiff->clampPeak, vc, 1e-3 * vc);
    EXPECT_NEAR(stiff->power, vc * vc / rx, 1e-3 * stiff->power);

    const auto listed = EstimateRcdClamp(s, {0.27e-9, rx}, 373, ipk);
    ASSERT_TRUE(listed);
    const double vh = listed->clampPeak, vl = listed->clampValley;
    EXPECT_NEAR(0.27e-9 * (vh - vl) * ((vh + vl) / 2 - s.reflected), 0.5 * s.leakage * ipk * ipk,
                1e-9 * s.leakage);
    EXPECT_NEAR(vl, vh * std::exp(-1e-5 / (rx * 0.27e-9)), 1e-9 * vh);
    EXPECT_DOUBLE_EQ(listed->drainPeak, 373 + vh);
    EXPECT_FALSE(EstimateRcdClamp(s, {0, rx}, 373, ipk));
}

// The suggestion judges most C10 and Rx pairs without the estimate's
// bisection: it still picks the pair, and the estimate, that asking the
// estimate for every pair in turn picks, limits at a pair's own drain peak
// and just below it included.
std::optional<std::pair<RcdClampParts, RcdClampEstimate>>
suggestedByEveryEstimate(const FlybackStage& s, double bus, double ipk, double limit,
                         double smallestC10) {
    if (limit - bus < ClampAboveReflected * s.reflected)
        return std::nullopt;
    for (double c10Nf : E12Series) {
        if (c10Nf < smallestC10 * 1e9 * (1 - 1e-9))
            continue;
        for (auto rx = E12Series.rbegin(); rx != E12Series.rend(); ++rx) {
            const RcdClampParts parts{c10Nf * 1e-9, *rx};
            const auto e = EstimateRcdClamp(s, parts, bus, ipk);
            if (!e || e->drainPeak > limit)
                continue;
            if (e->clampValley < ClampAboveReflected * s.reflected ||
                e->clampPeak - e->clampValley > 0.1 * e->clampPeak)
                break;
            return std::pair{parts, *e};
        }
    }
    return std::nullopt;
}

TEST(ClampEstimate, RcdSuggestionPicksWhatEveryEstimateInTurnPicks) {
    int compared = 0, found = 0;
    for (double reflected : {60.0, 100.0, 135.0})
        for (double leakage : {0.5e-6, 11.04e-6, 60e-6})
            for (double frequency : {25e3, 132e3})
                for (double ipk : {0.2, 0.95, 3.0})
                    for (double headroom : {1.15, 1.6, 2.5, 4.0})
                        for (double smallestC10 : {0.0, 22e-9}) {
                            FlybackStage s = stage();
                            s.reflected = reflected;
                            s.leakage = leakage;
                            s.frequency = frequency;
                            const double bus = 373;
                            std::vector<double> limits{bus + headroom * reflected};
                            if (const auto first =
                                    suggestedByEveryEstimate(s, bus, ipk, limits[0], smallestC10)) {
                                // A limit on a pair's drain peak, and just below it.
                                limits.push_back(first->second.drainPeak);
                                limits.push_back(std::nextafter(first->second.drainPeak, 0.0));
                            }
                            for (double limit : limits) {
                                SCOPED_TRACE(testing::Message()
                                             << "Vor " << reflected << " Ll " << leakage << " f "
                                             << frequency << " Ipk " << ipk << " limit " << limit
                                             << " C10 from " << smallestC10);
                                const auto want =
                                    suggestedByEveryEstimate(s, bus, ipk, limit, smallestC10);
                                const auto got = SuggestRcdClamp(s, bus, ipk, limit, smallestC10);
                                ++compared;
                                ASSERT_EQ(got.has_value(), want.has_value());
                                if (!want)
                                    continue;
                                ++found;
                                EXPECT_EQ(got->parts.c10, want->first.c10);
                                EXPECT_EQ(got->parts.rx, want->first.rx);
                                EXPECT_EQ(got->estimate.clampPeak, want->second.clampPeak);
                                EXPECT_EQ(got->estimate.clampValley, want->second.clampValley);
                                EXPECT_EQ(got->estimate.drainPeak, want->second.drainPeak);
                                EXPECT_EQ(got->estimate.power, want->second.power);
                            }
                        }
    EXPECT_GT(found, compared / 2); // both outcomes, mostly a suggestion
    EXPECT_LT(found, compared);
}

TEST(ClampEstimate, ZenerRisesOnItsDynamicResistance) {
    const FlybackStage s = stage();
    // 1.5KE220: VC = 1.37 x 220 V at IPP = 1500 W / VC.
    const double rd = (1.37 * 220 - 220) / (1500 / (1.37 * 220));
    const auto z = EstimateZenerClamp(s, 220, 373, 1);
    ASSERT_TRUE(z);
    EXPECT_NEAR(z->rise, rd, 1e-9);
    EXPECT_NEAR(z->drainPeak, 373 + 220 + rd, 1e-9);
    const double mean = 220 + rd / 2;
    EXPECT_NEAR(z->power, 0.5 * s.leakage * s.frequency * mean / (mean - 100), 1e-9);
    EXPECT_FALSE(EstimateZenerClamp(s, 100, 373, 1)); // at or below Vor it conducts for good
}

// The bridge delivers the converter's power: the mean current times the
// mean bus is the input power, within the bus ripple's second-order share.
TEST(InputStage, ChargesTheCapacitorWithTheConvertersPower) {
    const InputStageEstimate in = EstimateInputStage(85, 50, 150e-6, 25);
    EXPECT_NEAR(in.busPeak, 85 * std::sqrt(2.0), 1e-9);
    EXPECT_GT(in.busValley, 95);
    EXPECT_LT(in.busValley, in.busPeak);
    EXPECT_NEAR(in.bridgeMean * (in.busPeak + in.busValley) / 2, 25, 0.5);
    EXPECT_GT(in.lineRms, in.bridgeMean);
    EXPECT_GT(in.linePeak, 3 * in.bridgeMean);
    EXPECT_LT(in.conductionTime, 0.01 / 3);
    EXPECT_DOUBLE_EQ(HoldUpTime(100e-6, 100, 70, 25), 100e-6 * (10000 - 4900) / 50);
    EXPECT_EQ(HoldUpTime(100e-6, 60, 70, 25), 0);
}

// The mains side is the steady state of a run of 20000 steps per
// half-period: the estimate finds the pulse's edges on those steps and sums
// the steps in closed form. Here the run itself, step by step from the peak
// over four half-periods, measuring the last.
InputStageEstimate runStepByStep(double mains, double lineFrequency, double c, double p) {
    constexpr int Steps = 20000;
    const double peak = mains * std::sqrt(2.0), half = 0.5 / lineFrequency, dt = half / Steps;
    double bus = peak, t = half / 2, sum = 0, square = 0, capacitor = 0;
    InputStageEstimate e;
    e.busValley = peak;
    for (int i = 0; i < 4 * Steps; ++i) {
        t += dt;
        const double line = peak * std::fabs(std::sin(2 * std::numbers::pi * lineFrequency * t));
        const double discharged = bus * bus - 2 * p * dt / c;
        double next = discharged > 0 ? std::sqrt(discharged) : 0, current = 0;
        if (line > next) {
            current = (0.5 * c * (line * line - bus * bus) / dt + p) / ((line + bus) / 2);
            next = line;
        }
        if (i >= 3 * Steps) {
            sum += current;
            square += current * current;
            const double fromCapacitor = current - p / std::max(next, 1e-9);
            capacitor += fromCapacitor * fromCapacitor;
            e.conductionTime += current > 0 ? dt : 0;
            e.busValley = std::min(e.busValley, next);
            e.linePeak = std::max(e.linePeak, current);
        }
        bus = next;
    }
    e.bridgeMean = sum / Steps;
    e.lineRms = std::sqrt(square / Steps);
    e.capacitorRms = std::sqrt(capacitor / Steps);
    return e;
}

TEST(InputStage, IsTheSteadyStateOfTheRunStepByStep) {
    // The sums in closed form are exact to the square of the step; a capacitor
    // that nearly empties is summed over few steps of a steep discharge.
    constexpr double SumTolerance = 1e-6;
    constexpr double EdgeTolerance = 1e-9; // the pulse's edges and height, found on the steps
    const struct {
        double mains, lineFrequency, capacitance, power;
    } cases[] = {
        {85, 50, 150e-6, 25},  // the worked design's lowest mains
        {264, 50, 150e-6, 25}, // its highest: a short pulse
        {85, 60, 47e-6, 25},   // a deep valley at 60 Hz
        {230, 50, 1000e-6, 5}, // a pulse of under 200 steps
        {85, 50, 82e-6, 125},  // a valley near 10 V
        {85, 50, 22e-6, 60},   // C2 empties: the run itself
        {120, 60, 330e-6, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mains << " V " << c.capacitance * 1e6 << " uF " << c.power << " W");
        const InputStageEstimate run =
            runStepByStep(c.mains, c.lineFrequency, c.capacitance, c.power);
        const InputStageEstimate e =
            EstimateInputStage(c.mains, c.lineFrequency, c.capacitance, c.power);
        EXPECT_NEAR(e.busValley, run.busValley, EdgeTolerance * run.busValley + 1e-9);
        EXPECT_NEAR(e.linePeak, run.linePeak, EdgeTolerance * run.linePeak);
        EXPECT_NEAR(e.conductionTime, run.conductionTime, EdgeTolerance * run.conductionTime);
        EXPECT_NEAR(e.bridgeMean, run.bridgeMean, SumTolerance * run.bridgeMean);
        EXPECT_NEAR(e.lineRms, run.lineRms, SumTolerance * run.lineRms);
        EXPECT_NEAR(e.capacitorRms, run.capacitorRms, SumTolerance * run.capacitorRms);
    }
}

// The margins are read on a grid of 200 points per decade, which the search
// looks at in a tenth of its points. It must read what every point gives, on
// the fixtures' loops and on loops moved to the edges: no crossover, gain
// above 0 dB throughout, a phase crossover (the model's loops seldom have
// one: it takes a compensation far from the program's), and conditional
// bands about to vanish, one or two points of the grid wide, that lie
// between two of the points searched.
struct LoopEdge {
    double r3 = 1, c5 = 1, c6 = 1, cx = 1, g0 = 1, fp = 1, fz = 1;
};

SweepPass movedLoop(const SweepPass& pass, const LoopEdge& edge) {
    SweepPass moved;
    moved.model = pass.model;
    LoopComponents& c = moved.model->components;
    c.R3 *= edge.r3;
    c.C5 *= edge.c5;
    c.C6 *= edge.c6;
    c.Cx *= edge.cx;
    moved.model->stage.G0 *= edge.g0;
    moved.model->stage.fp *= edge.fp;
    moved.model->stage.fz *= edge.fz;
    return moved;
}

TEST(LoopMargins, TheSearchReadsWhatEveryPointOfTheGridGives) {
    using Edge = LoopEdge;
    const Edge edges[] = {
        {},
        {.r3 = 0.05},
        {.r3 = 20},
        {.c5 = 30},
        {.c5 = 0.01, .fz = 100},
        {.c6 = 0.02},
        {.c6 = 50},
        {.r3 = 3, .c6 = 0.3},
        {.cx = 1e-3, .g0 = 1e-2, .fz = 10},
        {.g0 = 1e-3},
        {.g0 = 300},
        {.g0 = 0.05, .fp = 0.2},
        {.fp = 8},
        {.fz = 0.05},
        {.r3 = 14.4, .c5 = 943, .c6 = 343, .cx = 29.3, .g0 = 0.00385, .fp = 0.54, .fz = 0.87},
        {.r3 = 0.113, .c5 = 13, .c6 = 10.5, .cx = 0.00275, .g0 = 0.0118, .fp = 666, .fz = 182},
    };
    // The nominal loops of fixtures with a conditional band, moved to where
    // the band has all but gone.
    const std::pair<const char*, Edge> vanishing[] = {
        {"secondary-given.sro", {.c6 = 1.30542}}, {"secondary-given.sro", {.r3 = 1.29688}},
        {"variant-4.sro", {.c6 = 14.4581}},       {"variant-4.sro", {.fp = 7.8552}},
        {"variant-7.sro", {.r3 = 4.03284}},       {"variant-7.sro", {.fp = 2.32818}},
    };
    const char* const fixtures[] = {"variant-0.sro",  "variant-2.sro",       "variant-4.sro",
                                    "variant-5.sro",  "variant-7.sro",       "variant-8.sro",
                                    "variant-10.sro", "secondary-given.sro", Worked};
    int crossovers = 0, without = 0, gainMargins = 0, narrowBands = 0;
    const auto compare = [&](const char* name, const SweepPass& pass, const Edge& edge,
                             double frequency) {
        SCOPED_TRACE(testing::Message() << name << " R3 x" << edge.r3 << " C5 x" << edge.c5
                                        << " C6 x" << edge.c6 << " Cx x" << edge.cx << " G0 x"
                                        << edge.g0 << " fp x" << edge.fp << " fz x" << edge.fz);
        const SweepPass moved = movedLoop(pass, edge);
        const auto searched = AnalyseLoop(moved, frequency);
        const auto every = AnalyseLoop(moved, frequency, GridReading::EveryPoint);
        ASSERT_EQ(searched.has_value(), every.has_value());
        if (!every)
            return;
        EXPECT_EQ(searched->gainAtEnd, every->gainAtEnd);
        EXPECT_EQ(searched->crossover, every->crossover);
        EXPECT_EQ(searched->phaseMargin, every->phaseMargin);
        EXPECT_EQ(searched->phaseCrossover, every->phaseCrossover);
        EXPECT_EQ(searched->gainMargin, every->gainMargin);
        EXPECT_EQ(searched->conditionalFrom, every->conditionalFrom);
        EXPECT_EQ(searched->conditionalTo, every->conditionalTo);
        EXPECT_EQ(searched->conditionalGain, every->conditionalGain);
        crossovers += every->crossover.has_value();
        without += !every->crossover;
        gainMargins += every->gainMargin.has_value();
        // A band of at most three points of the grid (200 per decade).
        narrowBands += every->conditionalFrom &&
                       *every->conditionalTo / *every->conditionalFrom < std::pow(10, 2.5 / 200);
    };
    for (const char* name : fixtures) {
        DesignSession run = runFixture(name);
        const cli::DesignCompensation loop = cli::ComputeDesignCompensation(run);
        const double frequency = *TryToNumber(run.spec().Swfrequ, run.locale());
        for (const SweepPass* pass : {&loop.outcome.nominal, &loop.outcome.minimum}) {
            ASSERT_TRUE(pass->model);
            for (const Edge& edge : edges)
                compare(name, *pass, edge, frequency);
        }
        for (const auto& [fixture, edge] : vanishing)
            if (std::string(fixture) == name)
                compare(name, loop.outcome.nominal, edge, frequency);
    }
    // The tables reach each kind of loop.
    EXPECT_GT(crossovers, 0);
    EXPECT_GT(without, 0);
    EXPECT_GT(gainMargins, 0);
    EXPECT_GE(narrowBands, 6);
}

} // namespace
} // namespace norix
