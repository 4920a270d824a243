// The loss budget: the switch's lines follow the method's two loss curves at
// the junction temperature; the budget's items add up; and the priced parts
// close the power balance of an ngspice run of the design's own netlist.

#include "designrun.h"
#include "losses.h"
#include "spicenetlist.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

namespace norix {
namespace {

DesignSession runFixture(const char* name) {
    DesignSession run(NumberLocale::point());
    EXPECT_EQ(cli::OpenAndRunProject(std::string(NORIX_FIXTURES_DIR) + "/" + name, run),
              cli::ExitOk);
    return run;
}

TEST(LossBudget, SwitchLinesFollowTheMethodsCurvesAtTheJunction) {
    const DesignSession run = runFixture("primary-suggested.sro");
    const auto& hot = run.engine().result().Graph3Totpon.points;
    const auto& warm = run.engine().result().Graph6Poff.points;
    ASSERT_FALSE(hot.empty());
    // At a sweep point (85 V) and between two (262.5 V, halfway 260 - 265).
    for (const double mains : {85.0, 262.5}) {
        std::size_t i = 0;
        while (i + 1 < hot.size() && hot[i + 1].x <= mains)
            ++i;
        const double share = hot[i].x == mains ? 0 : (mains - hot[i].x) / (hot[i + 1].x - hot[i].x);
        const auto at = [&](const std::vector<ChartPoint>& curve) {
            return share == 0 ? curve[i].y : curve[i].y + share * (curve[i + 1].y - curve[i].y);
        };
        const SwitchLosses d = MethodSwitchLosses(run.spec(), run.engine(), mains, 40);
        const double total = d.conduction + d.switching + d.offState + d.controller;
        // The curves differ by the on-resistance only (4.2 ohm at 100 degC,
        // 3 ohm at 60 degC): at Tj the loss lies on the line through both.
        const double expected = at(warm) + (at(hot) - at(warm)) * (d.junction - 60) / 40;
        EXPECT_NEAR(total, expected, 1e-9) << mains;
        // Tj = 40 degC + 15 degC/W times the device's loss.
        EXPECT_NEAR(d.junction, 40 + 15 * total, 1e-6) << mains;
        EXPECT_NEAR(d.controller, 0.13, 1e-12);
    }
}

TEST(LossBudget, ThermalRunawayOfTheSwitchIsCaughtNotIterated) {
    // Variant 8 draws 100 W through the Norix100 at 85 V: 15 degC/W times the
    // on-resistance's rise of 0.03 ohm/K times its RMS current squared is
    // above 1, so every degree heats the die by more than a degree.
    const DesignSession run = runFixture("variant-8.sro");
    const SwitchLosses low = MethodSwitchLosses(run.spec(), run.engine(), 85, 40);
    EXPECT_TRUE(low.runaway);
    EXPECT_EQ(low.junction, MaximumJunction);
    EXPECT_LT(low.conduction, 100);
    const LossBudget budget =
        BuildLossBudget(run.spec(), run.engine(), BuildTransformer(run.spec(), run.engine()));
    ASSERT_FALSE(budget.notes.empty());
    EXPECT_NE(budget.notes.front().find("runs away thermally"), std::string::npos);
    EXPECT_GT(budget.low.efficiency, 0.5);
}

TEST(LossBudget, WorkedDesignAddsUpAndComparesWithTheTypedEfficiency) {
    const DesignSession run = runFixture("primary-suggested.sro");
    const TransformerConstruction t = BuildTransformer(run.spec(), run.engine());
    const LossBudget budget = BuildLossBudget(run.spec(), run.engine(), t);
    ASSERT_TRUE(budget.ok());
    ASSERT_EQ(budget.items.size(), LossItemNames().size());
    double low = 0, high = 0;
    for (const LossItem& item : budget.items) {
        EXPECT_GE(item.low, 0) << item.id;
        EXPECT_GE(item.high, 0) << item.id;
        low += item.low;
        high += item.high;
    }
    EXPECT_NEAR(budget.low.losses, low, 1e-12);
    EXPECT_NEAR(budget.high.efficiency, 20 / (20 + high), 1e-12);
    // The transformer's lines at the lowest mains are the sheet's.
    EXPECT_DOUBLE_EQ(budget.items[10].low, t.copperLoss);
    EXPECT_DOUBLE_EQ(budget.items[11].low, t.coreLoss);
    EXPECT_EQ(budget.low.mains, 85);
    EXPECT_EQ(budget.high.mains, 264);
    // The bus valley at 264 V with 120 uF and 25 W lies a few volts under the
    // 373 V peak.
    EXPECT_GT(budget.high.bus, 360);
    EXPECT_LT(budget.high.bus, 373.4);
    EXPECT_NEAR(budget.typedEfficiency, 0.8, 1e-12);
    EXPECT_GT(budget.low.efficiency, 0.7);
    EXPECT_FALSE(budget.efficiencyWarning);

    // The same design typed for 85 % (the highest the field takes): the budget, near 78 %, warns.
    DesignSession optimistic = runFixture("primary-suggested.sro");
    DesignSpec spec = optimistic.spec();
    spec.Effi = "0.85";
    DesignEngine engine(NumberLocale::point());
    ValidationContext context;
    ASSERT_TRUE(engine.ValidateSpecification(spec, context).accepted);
    engine.RunDesignEngine(spec);
    const LossBudget warned = BuildLossBudget(spec, engine, BuildTransformer(spec, engine));
    EXPECT_TRUE(warned.efficiencyWarning);
    EXPECT_NE(warned.message.find("wrong input power"), std::string::npos);
}

// Measurements of an ngspice run, by name.
std::map<std::string, double> simulate(const std::string& netlist, const char* name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("norix-loss-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / (std::string(name) + ".cir");
    std::ofstream(path) << netlist;
    const std::string command = "ngspice -b '" + path.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (pipe) {
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe.get()))
            output += buffer.data();
    }
    std::filesystem::remove_all(folder);

    std::map<std::string, double> measured;
    const std::regex line(R"(^([a-z0-9]+)\s*=\s*([-+0-9.eE]+))", std::regex::multiline);
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        measured[(*it)[1]] = std::stod((*it)[2]);
    if (measured.size() < 12)
        ADD_FAILURE() << "ngspice gave no measurements (is it installed? scripts/setup installs "
                         "it):\n"
                      << output;
    return measured;
}

// The parts the netlist models priced by the budget, against the power the
// simulation loses: input power less the load, the auxiliary load and what
// the output filter stores over the measured window. The netlist has no
// bridge, NTC, input capacitor, core or winding resistance and an ideal
// switch, so those lines are left out here; what remains (switch
// conduction, clamp, rectifier, output capacitors) must close the balance
// within a twentieth of the simulated loss.
constexpr double BalanceTolerance = 0.05;

TEST(LossBudget, PricedPartsCloseTheSimulatedPowerBalance) {
    const DesignSession run = runFixture("primary-suggested.sro");
    const EngineState& state = run.engine().state();
    const SpiceNetlist netlist = WriteSpiceNetlist(run.title(), run.spec(), run.engine());
    ASSERT_TRUE(netlist.ok()) << netlist.error;
    // The design's netlist, simulated for 61 periods and measured over
    // periods 30 to 60 (whole periods, so the transformer holds the same
    // energy at both ends). The capacitors' energy is taken at their nodes:
    // their ESR carries a current that is the same at both ends.
    const double period = state.Tsw;
    const double from = 30 * period, to = 60 * period;
    std::string text = netlist.text.substr(0, netlist.text.find(".options"));
    char control[2048];
    std::snprintf(control, sizeof control,
                  ".options reltol=1e-3 method=gear\n"
                  ".tran %g %g 0 uic\n"
                  ".meas tran iin avg i(VC2) from=%g to=%g\n"
                  ".meas tran vrms rms v(c8) from=%g to=%g\n"
                  ".meas tran vout avg v(c8) from=%g to=%g\n"
                  ".meas tran auxrms rms v(c3) from=%g to=%g\n"
                  ".meas tran vsevena find v(c7) at=%g\n"
                  ".meas tran vsevenb find v(c7) at=%g\n"
                  ".meas tran veighta find v(c8) at=%g\n"
                  ".meas tran veightb find v(c8) at=%g\n"
                  ".meas tran ilta find i(L2) at=%g\n"
                  ".meas tran iltb find i(L2) at=%g\n"
                  ".meas tran vauxa find v(c3) at=%g\n"
                  ".meas tran vauxb find v(c3) at=%g\n"
                  ".meas tran ipeak max i(LTR1P) from=%g to=%g\n"
                  ".end\n",
                  period / 400, to + period, from, to, from, to, from, to, from, to, from, to, from,
                  to, from, to, from, to, from, to);
    text += control;
    auto m = simulate(text, "balance");
    ASSERT_GE(m.size(), 12u);

    const double bus = netlist.point.busVoltage;
    const double load = 12.0 * 12.0 / 20;
    const double c7 = state.C7 * 1e-6, c8 = state.C8 * 1e-6, l2 = 1e-6, c3 = 47e-6;
    const double window = to - from;
    const double stored = 0.5 * c7 * (m["vsevenb"] * m["vsevenb"] - m["vsevena"] * m["vsevena"]) +
                          0.5 * c8 * (m["veightb"] * m["veightb"] - m["veighta"] * m["veighta"]) +
                          0.5 * l2 * (m["iltb"] * m["iltb"] - m["ilta"] * m["ilta"]) +
                          0.5 * c3 * (m["vauxb"] * m["vauxb"] - m["vauxa"] * m["vauxa"]);
    const double input = -bus * m["iin"];
    const double output = m["vrms"] * m["vrms"] / load;
    const double auxiliary = m["auxrms"] * m["auxrms"] / 10000;
    const double simulatedLoss = input - output - auxiliary - stored / window;
    ASSERT_GT(simulatedLoss, 0.3);

    // The budget at the simulated point: its input power and output voltage,
    // the netlist's parts. DRECT (is 10 nA, n 1.1, rs 20 mohm at 27 degC)
    // as a straight line through 1 A and 6 A: 0.5439 V and 0.6948 V, so
    // 0.5137 V and 30.2 mohm.
    LossParts parts;
    const double leakage = ToNumber(run.engine().result().Ll, NumberLocale::point()) * 1e-6;
    const auto diode = [](double i) { return 1.1 * 0.025865 * std::log(i / 1e-8) + 0.02 * i; };
    parts.rectifierSlope = (diode(6) - diode(1)) / 5;
    parts.rectifierDrop = diode(1) - parts.rectifierSlope;
    parts.ntc = false;
    const double coRo = 50;
    parts.esr7 = coRo / state.C7;
    parts.esr8 = coRo / state.C8;
    parts.clampResistor = ToNumber(run.engine().result().Rssn, NumberLocale::point()) * 1000;
    parts.clampCapacitor = ToNumber(run.engine().result().Cssn, NumberLocale::point()) * 1e-9;

    const double vout = m["vout"];
    LossOperatingPoint point;
    point.busPeak = bus;
    point.busValley = bus;
    point.stage.lp = state.Lp * 1e-6;
    point.stage.leakage = leakage;
    point.stage.turnsRatio = state.NpNs;
    point.stage.reflected = (vout + diode(2)) * state.NpNs;
    point.stage.frequency = 1 / period;
    point.stage.outputVoltage = vout;
    point.stage.outputPower = output;
    point.stage.efficiency = output / input;
    const FlybackWaveforms waveforms = EstimateWaveforms(point.stage, bus);
    point.flyback = WindingCurrentsOf(waveforms, 1 / period);
    const FlybackPoint* flyback = &point.flyback;
    const double ron = 4.2;
    EXPECT_NEAR(flyback->primary.peak(), m["ipeak"], 0.03 * m["ipeak"]);
    SwitchLosses device;
    device.conduction = ron * flyback->primary.rms() * flyback->primary.rms();
    const std::vector<double> priced = PriceLosses(parts, point, device, {});
    double estimated = 0;
    for (double value : priced)
        estimated += value;
    EXPECT_NEAR(estimated, simulatedLoss, BalanceTolerance * simulatedLoss)
        << "input " << input << " W, output " << output << " W, auxiliary " << auxiliary
        << " W, stored " << stored / window << " W; switch " << priced[0] << ", clamp " << priced[4]
        << ", rectifier " << priced[5] << ", capacitors " << priced[6];
}

} // namespace
} // namespace norix
