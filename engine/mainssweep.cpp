// The mains sweep: for each mains voltage from just below VoltMin up to 300 V
// in 5 V steps, the bus valley with the chosen capacitor, the conduction
// mode, duty cycle, reset time, RMS currents and the device's losses.

#include "designsteps.h"
#include "mainspoint.h"

#include <cmath>
#include <vector>

namespace norix {

namespace {

// A statement of a point that fails keeps the value of the previous point, so
// these live across the points of one sweep; empty until first computed.
struct PointValues {
    std::optional<double> vmin, ton, treset, conductionSum, tonContinuous, ripple;
    std::optional<double> imid, imin, imax;
    std::optional<bool> continuous;
    std::optional<double> irmsPd, irmsPc, irmsSd, irmsSc;
    // Both modes are computed at every point, names with c for continuous and d for discontinuous;
    // the continuous flag then picks between them.
    std::optional<double> pc100, pd100, pc60, pd60;
    std::optional<double> poff, pon, turnOffCurrent, poff2;
    std::optional<double> p60, irmsS, p100, irmsP, onTime, resetMicroseconds;
    std::optional<double> duty;
};

double square(double x) {
    return x * x;
}

// There is no bounds check: the index must lie below the size the sweep gave the chart's points.
void setPoint(ChartData& chart, std::size_t index, double x, double y) {
    chart.points[index] = {x, y};
}

void setTitles(ChartData& chart, std::string title, const char* left, int setting) {
    chart.title = std::move(title);
    chart.leftTitle = left;
    chart.bottomTitle = "Vmains (V)";
    chart.setting = setting;
}

} // namespace

// Lp, NpNs, Vreflected, C2Effective, LineFrequency, Tquarter and CurveVminSteps must be in the
// state before this runs. It writes Tsw and IpeakDcm, which ConverterAt reads later, and leaves
// Vpk and VpkSquared at the last voltage swept.
void ComputeMainsSweep(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;
    const double sqrt2 = std::sqrt(2.0);

    // Rounds down to the 5 V grid: a VoltMin of 88 gives 17.6, then 17, so the sweep starts at 85
    // V.
    attempt(
        [&] { state.VmainsStart = SweepStep * IntPart(context.number(spec.VoltMin) / SweepStep); });
    // VmainsStart is a multiple of 5 between 85 and 195 after Continue: at most 44 points.
    const double start = state.VmainsStart;
    // The extra SweepStep counts the end point too: a start of 195 V gives (305 - 195) / 5 = 22
    // points, the last at 300 V. A start above 300 V or below 0 gives an empty sweep, which also
    // keeps the cast to int in range.
    const int pointCount = start <= SweepEnd && start >= 0
                               ? static_cast<int>((SweepEnd + SweepStep - start) / SweepStep)
                               : 0;

    attempt([&] { state.Tsw = Div(1, context.number(spec.Swfrequ)); });

    // Discontinuous-mode peak current sqrt(2 Pin / (Lp f)), Lp in uH.
    attempt([&] {
        // With 40 W, an efficiency of 0.8, 500 uH and 50000 Hz the steps give 100000000, 200000
        // and 4, so the peak is 2 A.
        state.IpeakDcm = Sqrt(Div(
            Div(Div(2 * context.number(spec.OutPw) * 1000000, context.number(spec.Effi)), state.Lp),
            context.number(spec.Swfrequ)));
    });

    const std::size_t n = static_cast<std::size_t>(pointCount);
    ChartData* const curves[] = {&result.Graph1Duty,  &result.Graph2Treset, &result.Graph3Totpon,
                                 &result.Graph4Irmsp, &result.Graph5Irmss,  &result.Graph6Poff};
    for (ChartData* chart : curves)
        chart->points.resize(n);
    // Sized before the loop because store writes by index and skips empty values; such an entry
    // keeps what resize left there, 0 where the curve has just grown.
    for (auto* curve : {&state.VminCurve, &state.TonCurve, &state.TresetCurve, &state.IrmsPCurve,
                        &state.IrmsSCurve})
        curve->resize(n);

    // Read once for all points. Unreadable text gives an empty value here, so only the steps that
    // need it fail and the rest of the sweep goes on.
    const std::optional<double> power = TryToNumber(spec.OutPw, context.locale);
    const std::optional<double> efficiency = TryToNumber(spec.Effi, context.locale);
    const std::optional<double> frequency = TryToNumber(spec.Swfrequ, context.locale);
    const DeviceRatings& model = RatingsFor(DeviceOf(spec.DeviceText));
    // A given transformer has no air-gap margin on the mode decision.
    const double continuousThreshold =
        spec.TransformerDesign ? DesignedContinuousThreshold : ConductionBoundary;
    const double vreflected = state.Vreflected;
    const double lp = state.Lp;
    // Tsw and IpeakDcm are copied only now, after the steps above have set them; a copy taken
    // earlier would hold the values of the previous run.
    const double tsw = state.Tsw;
    const double ipeakDcm = state.IpeakDcm;
    const double npns = state.NpNs;

    PointValues p;
    // The valley index is not reset between points: a point where no step
    // comes within 100 V keeps the previous point's instant.
    ValleyScan scan;

    // One search for the whole sweep: its instants are the same at every
    // mains voltage, so each sine is evaluated once, and each point's search
    // starts where the previous point's crossed.
    const int steps = state.CurveVminSteps;
    BusValleySearch search(ValleyArithmetic::Sweep, Hertz(state.LineFrequency), state.Tquarter,
                           CurveSearchTimeStep, steps, SineMemory::Kept);

    for (std::size_t index = 0; index < n; ++index) {
        const double v = start + SweepStep * static_cast<double>(index);

        const double vpk = v * sqrt2;
        state.VpkSquared = vpk * vpk;
        state.Vpk = vpk;

        // The scan and vmin are replaced together, after both calls have succeeded, so a failure
        // leaves the previous point's matching pair in place.
        attempt([&] {
            if (!power || !efficiency || steps <= 0)
                throw StepFailed("no bus valley without the power and the efficiency");
            const ValleyScan local = search.find(state.VpkSquared, *power, *efficiency,
                                                 state.C2Effective, scan, context.valleyMethod);
            const double vmin = search.valleyVoltage(local.bestIndex, state.Vpk);
            scan = local;
            p.vmin = vmin;
        });

        attempt([&] { p.ton = Div(lp * ipeakDcm, need(p.vmin)) / 1000000; });
        attempt([&] { p.treset = Div(need(p.vmin) * need(p.ton), vreflected); });
        attempt([&] { p.conductionSum = Div(need(p.ton) + need(p.treset), tsw); });
        attempt([&] { p.tonContinuous = Div(tsw, 1 + Div(need(p.vmin), vreflected)); });
        attempt([&] { p.ripple = Div(1000000 * need(p.tonContinuous) * need(p.vmin), lp); });
        attempt([&] {
            // The average primary current during the continuous on-time. The ramp is centred on
            // it, so imin and imax lie half the ripple below and above.
            p.imid =
                Div(tsw * need(power), need(efficiency) * need(p.tonContinuous) * need(p.vmin));
        });
        attempt([&] { p.imin = need(p.imid) - need(p.ripple) / 2; });
        attempt([&] { p.imax = need(p.imid) + need(p.ripple) / 2; });
        // A sum of 1.03 counts as continuous for a given transformer but not for a designed one,
        // whose threshold is 1.06. A sum equal to the threshold is still discontinuous.
        attempt([&] { p.continuous = need(p.conductionSum) > continuousThreshold; });

        attempt([&] {
            // The first point sets the discontinuous text, and each continuous point overwrites it
            // with its own voltage. The text left at the end therefore names the highest
            // continuous voltage: continuous at 85 to 120 V reads "up to 120 V".
            if (index == 0 && !need(p.continuous)) {
                result.Opmode = " DISCONTINUOUS";
                state.OpmodeContinuous = false;
            }
            if (need(p.continuous)) {
                result.Opmode = ContinuousModeText(FormatGeneral(v, context.locale));
                state.OpmodeContinuous = true;
            }
        });

        // RMS of a triangle that fills part of the period: an on-time of 0.3 Tsw gives sqrt(0.1) =
        // 0.316 times the peak, 0.63 A for 2 A.
        attempt([&] { p.irmsPd = Sqrt(Div(need(p.ton) / 3, tsw)) * ipeakDcm; });
        attempt([&] {
            // The ramp is split into a triangle as high as the ripple and a flat part at imin, and
            // the two RMS values are added.
            p.irmsPc = Sqrt(Div(need(p.tonContinuous) / 3, tsw)) * need(p.ripple) +
                       Sqrt(Div(need(p.tonContinuous), tsw)) * need(p.imin);
        });
        // The secondary carries the primary peak times the turns ratio, falling to zero over the
        // reset time.
        attempt([&] { p.irmsSd = Sqrt(Div(need(p.treset) / 3, tsw)) * (ipeakDcm * npns); });
        attempt([&] {
            // In continuous mode the secondary conducts for the rest of the period, hence 1 - d,
            // with the same flat part and triangle scaled by the turns ratio.
            const double d = Div(need(p.tonContinuous), tsw);
            p.irmsSc = Sqrt(1 - d) * (need(p.imin) * npns) +
                       Sqrt((1 - d) / 3) * ((need(p.imax) - need(p.imin)) * npns);
        });

        // Conduction losses alone, at the hot and the warm on-resistance; addSwitchingLosses adds
        // the other losses to these same variables further down.
        attempt([&] { p.pc100 = model.rOnHot * square(need(p.irmsPc)); });
        attempt([&] { p.pd100 = model.rOnHot * square(need(p.irmsPd)); });
        attempt([&] { p.pc60 = model.rOnWarm * square(need(p.irmsPc)); });
        attempt([&] { p.pd60 = model.rOnWarm * square(need(p.irmsPd)); });

        // 2.718 for e, as in the device's loss model.
        attempt([&] { p.poff = OffStateLossScale * Pow(2.718, OffStateLossSlope * need(p.vmin)); });
        // The loss grows linearly with the bus voltage above TurnOnBusVoltage and is 0 at or below
        // it, so it cannot lower the total.
        attempt([&] {
            const double vmin = need(p.vmin);
            p.pon = vmin > TurnOnBusVoltage ? model.turnOnCoefficient * (vmin - TurnOnBusVoltage) *
                                                  need(frequency) / 1000000
                                            : 0;
        });
        // The switch opens at the top of the current ramp: imax in continuous mode, IpeakDcm
        // otherwise.
        attempt([&] { p.turnOffCurrent = need(p.continuous) ? need(p.imax) : ipeakDcm; });
        attempt([&] {
            const double current = need(p.turnOffCurrent);
            p.poff2 = current > model.turnOffThreshold
                          ? model.turnOffCoefficient * (current - model.turnOffThreshold) *
                                need(frequency) / 1000000
                          : 0;
        });

        // Adds in place, so it must run once per variable, after the conduction losses and before
        // the choice of mode below. The sum is built before the assignment, so a missing part
        // leaves the variable unchanged.
        const auto addSwitchingLosses = [&](std::optional<double>& conduction) {
            attempt([&] {
                conduction = Finite(need(conduction) + ControllerLoss + need(p.pon) +
                                    need(p.poff2) + need(p.poff));
            });
        };
        addSwitchingLosses(p.pc100);
        addSwitchingLosses(p.pd100);
        addSwitchingLosses(p.pc60);
        addSwitchingLosses(p.pd60);

        // From here on each value is taken from the mode this point is in, so a curve can jump
        // where the mode changes.
        attempt([&] { p.p60 = need(p.continuous) ? need(p.pc60) : need(p.pd60); });
        attempt([&] { p.irmsS = need(p.continuous) ? need(p.irmsSc) : need(p.irmsSd); });
        attempt([&] { p.p100 = need(p.continuous) ? need(p.pc100) : need(p.pd100); });
        attempt([&] { p.irmsP = need(p.continuous) ? need(p.irmsPc) : need(p.irmsPd); });
        attempt([&] { p.onTime = need(p.continuous) ? need(p.tonContinuous) : need(p.ton); });
        // Continuous mode has no idle time, so the reset takes all that the on-time leaves: 6 us
        // for a 10 us period and a 4 us on-time.
        attempt([&] {
            p.resetMicroseconds = need(p.continuous) ? 1000000 * (tsw - need(p.tonContinuous))
                                                     : 1000000 * need(p.treset);
        });
        attempt([&] { p.duty = Div(100 * need(p.onTime), tsw); });

        // Each point is set in its own attempt, so a value missing for one chart does not keep the
        // others from being drawn.
        attempt([&] { setPoint(result.Graph1Duty, index, v, need(p.duty)); });
        attempt([&] { setPoint(result.Graph2Treset, index, v, need(p.resetMicroseconds)); });
        attempt([&] { setPoint(result.Graph3Totpon, index, v, need(p.p100)); });
        attempt([&] { setPoint(result.Graph6Poff, index, v, need(p.p60)); });

        const auto store = [&](std::vector<double>& curve, const std::optional<double>& value) {
            if (value)
                curve[index] = *value;
        };
        store(state.VminCurve, p.vmin);
        // TonCurve and TresetCurve take the discontinuous times even at a continuous point,
        // whereas the RMS curves take the values of the chosen mode.
        store(state.TonCurve, p.ton);
        store(state.TresetCurve, p.treset);
        store(state.IrmsPCurve, p.irmsP);
        store(state.IrmsSCurve, p.irmsS);
    }

    // The RMS charts are filled from the stored curves, so every point gets its voltage even where
    // no current was stored. The voltage expression must match the one in the main loop to keep
    // the charts aligned.
    for (std::size_t index = 0; index < n; ++index) {
        const double v = start + SweepStep * static_cast<double>(index);
        setPoint(result.Graph4Irmsp, index, v, state.IrmsPCurve[index]);
        setPoint(result.Graph5Irmss, index, v, state.IrmsSCurve[index]);
    }

    // The power appears as the text of the specification, not as a parsed number, so the title can
    // be built even when that text is unreadable.
    const std::string power100 =
        "Total Power Losses vs Vmains @(Tj=100\u00b0C, Pw=" + spec.OutPw + " W)";
    const std::string power60 =
        "Total Power Losses vs Vmains @(Tj=60\u00b0C, Pw=" + spec.OutPw + " W)";
    setTitles(result.Graph1Duty, "Duty cycle vs Vmains", "%", 2);
    setTitles(result.Graph2Treset, "Treset vs Vmains", "usec", 2);
    setTitles(result.Graph3Totpon, power100, "W", 2);
    setTitles(result.Graph4Irmsp, "Primary Irms current vs Vmains", "A", 3);
    setTitles(result.Graph5Irmss, "Secondary Irms current vs Vmains", "A", 3);
    setTitles(result.Graph6Poff, power60, "W", 3);
}

} // namespace norix
