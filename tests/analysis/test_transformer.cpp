// The transformer construction sheet: the waveform and Dowell pieces against
// their textbook values, the worked design's wires, layers and fill as a
// table, its copper and core loss against a hand calculation, and what a
// given transformer or a forced core outside the catalogue still gives.

#include "designrun.h"
#include "transformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace norix {
namespace {

constexpr double Pi = std::numbers::pi;

DesignSession runFixture(const char* name) {
    DesignSession run(NumberLocale::point());
    EXPECT_EQ(cli::OpenAndRunProject(std::string(NORIX_FIXTURES_DIR) + "/" + name, run),
              cli::ExitOk);
    return run;
}

TEST(FlybackWaveform, RmsHarmonicsAndTheModeBoundary) {
    // A triangle to 1 A over half the period: Irms = sqrt(D / 3) = 0.4082 A;
    // its DC part and harmonics add up to the same RMS (Parseval).
    const WindingCurrent triangle{0, 1, 0.5};
    EXPECT_NEAR(triangle.rms(), std::sqrt(0.5 / 3), 1e-12);
    EXPECT_NEAR(triangle.mean(), 0.25, 1e-12);
    double sum = triangle.mean() * triangle.mean();
    for (int n = 1; n <= 200; ++n)
        sum += triangle.harmonicRms(n) * triangle.harmonicRms(n);
    EXPECT_NEAR(std::sqrt(sum), triangle.rms(), 0.002);
    // A flat pulse of 2 A for a quarter period: Irms = 2 sqrt(0.25) = 1 A, and
    // its first harmonic sqrt(2) 2 sin(pi D) / pi = 0.9003 A.
    const WindingCurrent pulse{2, 2, 0.25};
    EXPECT_NEAR(pulse.rms(), 1, 1e-12);
    EXPECT_NEAR(pulse.harmonicRms(1), std::sqrt(2.0) * 2 * std::sin(Pi * 0.25) / Pi, 1e-4);

    // The ramps of the true waveforms carry their RMS and mean currents:
    // 500 uH at 100 V, 100 kHz, Vor 100 V, ratio 8, 16 W out at 80 % is
    // discontinuous (a triangle to 0.894 A), 24 W continuous.
    FlybackStage stage;
    stage.lp = 500e-6;
    stage.turnsRatio = 8;
    stage.reflected = 100;
    stage.frequency = 1e5;
    stage.outputVoltage = 12;
    stage.efficiency = 0.8;
    for (const double power : {16.0, 24.0}) {
        stage.outputPower = power;
        const FlybackWaveforms w = EstimateWaveforms(stage, 100);
        const FlybackPoint p = WindingCurrentsOf(w, 1e5);
        EXPECT_EQ(p.continuous, power > 20);
        EXPECT_NEAR(p.primary.rms(), w.primaryRms, 1e-9) << power;
        EXPECT_NEAR(p.primary.mean(), w.primaryMean, 1e-9) << power;
        EXPECT_NEAR(p.secondary.rms(), w.secondaryRms, 1e-9) << power;
        EXPECT_NEAR(p.secondary.mean(), w.secondaryMean, 1e-9) << power;
        EXPECT_NEAR(p.rippleCurrent, w.primaryPeak - w.primaryValley, 1e-12);
    }
}

TEST(FlybackWaveform, DowellFactorAndTemperatureRise) {
    // Fr = D [(sinh 2D + sin 2D) / (cosh 2D - cos 2D) + 2 (m^2 - 1) / 3
    // (sinh D - sin D) / (cosh D + cos D)]: at D = 1, 1.0857 for one layer,
    // + 2 * 0.16017 for two, + 16 / 3 * 0.16017 for three; at D = 0.5 and
    // four layers 1.00554 + 0.5 * 10 * 0.020775 = 1.1094.
    const std::tuple<double, double, double> cases[] = {
        {1e-3, 1, 1.0}, {1, 1, 1.0857}, {1, 2, 1.4060}, {1, 3, 1.9400}, {0.5, 4, 1.1094}};
    for (const auto& [delta, layers, factor] : cases)
        EXPECT_NEAR(DowellFactor(delta, layers), factor, 5e-4) << delta << " " << layers;
    // 450 (1 W / 18.7 cm2)^0.826 = 40.06 K.
    EXPECT_NEAR(TemperatureRise(1, 18.7), 40.06, 0.02);
    EXPECT_EQ(TemperatureRise(0, 18.7), 0);
}

TEST(TransformerConstruction, WorkedDesignWindsOnItsE20) {
    const DesignSession run = runFixture("primary-suggested.sro");
    const TransformerConstruction t = BuildTransformer(run.spec(), run.engine());
    ASSERT_TRUE(t.hasCore);
    EXPECT_EQ(t.coreName, "E20/10/5");
    // Np 85 and Ns 10.795 of the design: 87:11 keeps Vor closest to 100 V
    // (100.45 V; 86:11 gives 99.3 V) without falling under the 85 turns the
    // 2000 G need.
    EXPECT_EQ(t.np, 87);
    EXPECT_EQ(t.ns, 11);
    EXPECT_EQ(t.naux, 12); // 11 * 13.7 / 12.7 = 11.9
    EXPECT_NEAR(t.vor, 12.7 * 87 / 11, 1e-9);
    EXPECT_NEAR(t.dmax, t.vor / (t.vor + 104.8 - 5), 1e-9);
    EXPECT_LT(t.peakFlux, 2000);
    EXPECT_NEAR(t.al, 552000.0 / (87 * 87), 1e-9);

    struct Row {
        const char* name;
        int turns;
        const char* wire;
        int turnsPerLayer, layers;
    };
    // The lowest current density whose stack fits the 11.0 x 3.15 mm former.
    const Row rows[] = {
        {"Primary", 87, "0.25 mm", 37, 4},
        {"Secondary", 11, "2 x 0.45 mm triple-insulated", 8, 2},
        {"Auxiliary", 12, "0.2 mm", 46, 1},
    };
    ASSERT_EQ(t.windings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Winding& w = t.windings[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(w.name, rows[i].name);
        EXPECT_EQ(w.turns, rows[i].turns);
        EXPECT_EQ(w.wire.text(), rows[i].wire);
        EXPECT_EQ(w.turnsPerLayer, rows[i].turnsPerLayer);
        EXPECT_EQ(w.layers, rows[i].layers);
        // Strands within twice the skin depth.
        EXPECT_LE(w.wire.copper, 2 * t.skinDepth);
        EXPECT_LE(w.turnsPerLayer * w.wire.turnWidth(), t.core->bobbinWidth());
    }
    EXPECT_TRUE(t.fits);
    EXPECT_LE(t.stackHeight, t.core->bobbinHeight());
    // Copper: 87 * 0.0491 + 11 * 2 * 0.159 + 12 * 0.0314 = 8.147 mm2 of the
    // 4.05 x 12.6 = 51.03 mm2 window.
    EXPECT_NEAR(t.copperFill, 8.147 / 51.03, 0.001);
    EXPECT_LT(t.copperFill, t.fillLimit);
    // 264 V: reinforced creepage 2 x 3.2 mm; margins of 3.2 mm would leave
    // 4.6 mm of the 11 mm former, so the secondary is triple-insulated.
    EXPECT_EQ(t.insulation.option, InsulationOption::TripleInsulatedSecondary);
    EXPECT_NEAR(t.insulation.requiredCreepage, 6.4, 1e-9);
    // Split primary around the secondary: about half the 2 % the method assumes.
    EXPECT_EQ(t.windingOrder, "P1 - S - P2 - Aux");
    EXPECT_GT(t.leakage, 0.2 * t.designLeakage);
    EXPECT_LT(t.leakage, t.designLeakage);
}

TEST(TransformerConstruction, CopperAndCoreLossAgainstAHandCalculation) {
    const DesignSession run = runFixture("primary-suggested.sro");
    const TransformerConstruction t = BuildTransformer(run.spec(), run.engine());
    ASSERT_TRUE(t.hasCore);
    const double temperature = t.ambient + t.temperatureRise;
    EXPECT_NEAR(temperature, 69.9, 0.5);

    // Primary DC resistance at 69.9 degC: rho = 1.724e-8 (1 + 0.00393 * 49.9)
    // = 2.0620e-8 ohm m; P1 (44 turns, 2 layers of 0.297 mm) turns at 0.297 mm
    // above the former: 2 (5.9 + 1.2) + 2 (5.3 + 1.2) + 2 pi 0.297 = 29.07 mm;
    // P2 (43 turns) above P1, tape, the secondary's 1.30 mm and tape, at
    // 2.241 mm: 41.28 mm. R = rho (44 * 29.07 + 43 * 41.28) mm / 0.04909 mm2
    // = 1.283 ohm.
    const Winding& primary = t.windings[0];
    const double rho = 1.724e-8 * (1 + 0.00393 * (temperature - 20));
    const double lengths = 44 * (27.2 + 2 * Pi * 0.297) + 43 * (27.2 + 2 * Pi * 2.241);
    const double area = Pi * 0.25 * 0.25 / 4;
    EXPECT_NEAR(primary.dcResistance, rho * lengths * 1e-3 / (area * 1e-6), 0.002);
    EXPECT_NEAR(primary.dcResistance, 1.283, 0.003);
    // DC loss: R Irms^2 with the primary trapezoid at the lowest mains.
    EXPECT_NEAR(primary.dcLoss, primary.dcResistance * std::pow(primary.current.rms(), 2), 1e-12);
    // Two layers per half of 0.25 mm wire in a 0.229 mm skin depth: the
    // harmonics of the trapezoid lose about 1.65 times the DC loss.
    EXPECT_NEAR(primary.acFactor, 1.65, 0.03);

    // Core loss: at the 104.84 V bus and Vor 12.7 * 87 / 11 = 100.45 V the
    // primary is just continuous, D = 100.45 / 205.29 = 0.4893: ton 4.893 us,
    // treset 5.107 us, ripple 104.84 V 4.893 us / 552 uH = 0.9293 A, swing
    // 552 uH 0.9293 A / (87 * 31.2 mm2) = 0.18898 T. Modified Steinmetz:
    // feq = 2 / pi^2 (1 / 4.893 us + 1 / 5.107 us) = 81.09 kHz; B = 0.09449 T;
    // 3C85 at 100 degC 14.63 feq^1.2459 B^2.4919 f / feq = 65.94 kW/m3; at
    // 25 degC 132.68 kW/m3, ratio 2.0122; at 69.9 degC the factor
    // 1 + 1.0122 ((69.9 - 100) / 75)^2 = 1.163: 76.69 kW/m3 times 1340 mm3
    // = 0.1028 W.
    EXPECT_NEAR(t.fluxSwing, 1889.8, 0.5);
    EXPECT_NEAR(t.coreLoss, 0.1028, 0.0015);
    EXPECT_NEAR(t.totalLoss, t.copperLoss + t.coreLoss, 1e-12);
    // 450 (0.702 W / 18.7 cm2)^0.826 = 29.9 K.
    EXPECT_NEAR(t.temperatureRise, TemperatureRise(t.totalLoss, t.core->surfaceArea()), 1e-9);
}

TEST(TransformerConstruction, WithoutACatalogueCore) {
    // A given transformer: turns from the ratio and the secondary, AL from
    // L1, no winding space, gap, fill or core loss.
    const DesignSession given = runFixture("secondary-given.sro");
    const TransformerConstruction g = BuildTransformer(given.spec(), given.engine());
    EXPECT_FALSE(g.hasCore);
    EXPECT_FALSE(g.designed);
    EXPECT_GT(g.np, 0);
    EXPECT_EQ(g.gap, 0);
    EXPECT_EQ(g.coreLoss, 0);
    EXPECT_GT(g.al, 0);
    ASSERT_EQ(g.windings.size(), 3u);
    EXPECT_GT(g.windings[0].wire.area(), 0);
    EXPECT_EQ(g.windings[0].layers, 0);
    EXPECT_FALSE(g.notes.empty());

    // A forced core the catalogue does not hold: turns and flux from the
    // typed area, a gap from the area alone, and a note.
    DesignSession forced = runFixture("forced-core.sro");
    DesignSpec spec = forced.spec();
    spec.TipoCore = "EFD25";
    const TransformerConstruction f = BuildTransformer(spec, forced.engine());
    EXPECT_FALSE(f.hasCore);
    EXPECT_GT(f.ae, 0);
    EXPECT_GT(f.peakFlux, 0);
    EXPECT_GT(f.gap, 0);
    EXPECT_FALSE(f.notes.empty());

    // An engine that never ran.
    DesignEngine idle;
    const TransformerConstruction none = BuildTransformer(spec, idle);
    EXPECT_EQ(none.np, 0);
    EXPECT_EQ(none.notes.size(), 1u);
}

} // namespace
} // namespace norix
