/*
 * Finds the lowest bus voltage at one mains voltage and works out the converter's timing and
 * current there. OperatingPointAtMains turns the mains voltage into its peak, runs the valley
 * search on it and passes the valley to ConverterAt, which reads the state but never changes it.
 * Both return their results by value, with failed steps left empty.
 */
#include "mainspoint.h"

#include "checkedmath.h"
#include "designsteps.h"

#include <cmath>

namespace norix {

// Each value is one step of the waveform drawing: a value that cannot be
// computed leaves the later ones that need it empty.
ConverterAtBus ConverterAt(double busVoltage, const EngineState& state, std::optional<double> power,
                           std::optional<double> efficiency) {
    const double lp = state.Lp; // uH
    const double tsw = state.Tsw;
    const double ipeakDcm = state.IpeakDcm;
    const double vreflected = state.Vreflected;
    ConverterAtBus c;
    // Lp is in uH, so the divisor's 1000000 gives seconds: 1 A in 500 uH at 100 V takes 5 us.
    attempt([&] { c.onTimeDiscontinuous = Div(ipeakDcm * lp, busVoltage * 1000000); });
    attempt([&] {
        c.resetTimeDiscontinuous = Div(need(c.onTimeDiscontinuous) * busVoltage, vreflected);
    });
    attempt([&] {
        c.modeRatio = Div(need(c.resetTimeDiscontinuous) + need(c.onTimeDiscontinuous), tsw);
    });
    attempt([&] { c.onTimeContinuous = Div(tsw, Div(busVoltage, vreflected) + 1); });
    attempt([&] { c.ripple = Div(1000000 * need(c.onTimeContinuous) * busVoltage, lp); });
    attempt([&] {
        // The average current during the on-time less half the ripple; it turns negative when the
        // ripple exceeds twice that average.
        c.switchOnCurrent =
            Div(tsw * need(power), need(efficiency) * need(c.onTimeContinuous) * busVoltage) -
            need(c.ripple) / 2;
    });
    return c;
}

std::string ContinuousModeText(std::string_view voltage) {
    return " CONTINUOUS up to " + std::string(voltage) + " V";
}

MainsOperatingPoint OperatingPointAtMains(double mainsVoltage, const EngineState& state,
                                          std::optional<double> power,
                                          std::optional<double> efficiency, ValleyMethod method) {
    MainsOperatingPoint point;
    point.mainsVoltage = mainsVoltage;
    point.vpk = mainsVoltage * std::sqrt(2.0);
    point.vpkSquared = point.vpk * point.vpk;

    BusValleySearch search(ValleyArithmetic::Waveform, Hertz(state.LineFrequency), state.Tquarter,
                           CurveSearchTimeStep, state.CurveVminSteps);
    attempt([&] {
        // The blank ValleyScan makes the result independent of any point computed before, unlike
        // the sweep, which passes its last scan on.
        const ValleyScan scan = search.find(point.vpkSquared, need(power), need(efficiency),
                                            state.C2Effective, ValleyScan{}, method);
        point.valleyStep = scan.bestIndex;
    });
    attempt([&] { point.valley = search.valleyVoltage(need(point.valleyStep), point.vpk); });
    // Without a valley the converter keeps all its values empty.
    if (point.valley)
        point.converter = ConverterAt(*point.valley, state, power, efficiency);
    return point;
}

} // namespace norix
