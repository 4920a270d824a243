#include "flybackwaveforms.h"

#include <cmath>

namespace norix {

namespace {

constexpr double MinimumValleyShare = 0.5; // of the mains peak

std::optional<double> readBack(std::string_view text, const NumberLocale& locale) {
    if (IsEmptyEntry(text))
        return std::nullopt;
    const auto value = TryToNumber(text, locale);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<FlybackStage> StageOfDesign(const DesignSpec& spec, const DesignEngine& engine) {
    const EngineState& state = engine.state();
    const auto number = [&](std::string_view text) { return readBack(text, engine.locale()); };
    const auto frequency = number(spec.Swfrequ);
    const auto volts = number(spec.OutVol);
    const auto power = number(spec.OutPw);
    const auto efficiency = number(spec.Effi);
    if (!frequency || !volts || !power || !efficiency)
        return std::nullopt;
    FlybackStage stage;
    stage.lp = state.Lp * 1e-6;
    stage.leakage = state.Ll * 1e-6;
    stage.turnsRatio = state.NpNs;
    stage.reflected = state.Vreflected;
    stage.frequency = *frequency;
    stage.outputVoltage = *volts;
    stage.outputPower = *power;
    stage.efficiency = *efficiency;
    if (!(stage.lp > 0 && stage.leakage >= 0 && stage.turnsRatio > 0 && stage.reflected > 0 &&
          stage.frequency > 0 && stage.outputVoltage > 0 && stage.outputPower > 0 &&
          stage.efficiency > 0))
        return std::nullopt;
    return stage;
}

namespace {

// Discontinuous: every period stores P / f in Lp, so Ipk = sqrt(2 P T / Lp)
// whatever the bus; the on-time and the reset time follow from the volts
// across the winding. Continuous: the volt-second balance fixes the duty
// cycle Vor / (Vor + Vbus), the power the mean on-current, and Lp the
// ripple around it. Both agree at the boundary, where the valley is zero.
FlybackWaveforms triangleOrTrapezoid(const FlybackStage& stage, double busVoltage, double power) {
    FlybackWaveforms w;
    w.busVoltage = busVoltage;
    const double period = stage.period();
    const double n = stage.turnsRatio;
    const double triangularPeak = std::sqrt(2 * power * period / stage.lp);
    const double triangularOn = triangularPeak * stage.lp / busVoltage;
    const double triangularReset = triangularPeak * stage.lp / stage.reflected;
    w.conductionRatio = (triangularOn + triangularReset) / period;
    w.primaryMean = power / busVoltage;
    if (w.conductionRatio <= 1) {
        w.continuous = false;
        w.onTime = triangularOn;
        w.resetTime = triangularReset;
        w.dutyCycle = triangularOn / period;
        w.primaryPeak = triangularPeak;
        w.primaryValley = 0;
        w.primaryRms = triangularPeak * std::sqrt(w.dutyCycle / 3);
        w.secondaryPeak = triangularPeak * n;
        w.secondaryRms = w.secondaryPeak * std::sqrt(triangularReset / (3 * period));
        w.secondaryMean = w.secondaryPeak * triangularReset / (2 * period);
        return w;
    }
    w.continuous = true;
    w.dutyCycle = stage.reflected / (stage.reflected + busVoltage);
    w.onTime = w.dutyCycle * period;
    w.resetTime = period - w.onTime;
    const double ripple = busVoltage * w.onTime / stage.lp;
    const double middle = power / (busVoltage * w.dutyCycle);
    w.primaryPeak = middle + ripple / 2;
    w.primaryValley = middle - ripple / 2;
    // A trapezoid of mean m and ripple r has the mean square m^2 + r^2 / 12
    // over its conduction time.
    const double meanSquare = middle * middle + ripple * ripple / 12;
    w.primaryRms = std::sqrt(w.dutyCycle * meanSquare);
    w.secondaryPeak = w.primaryPeak * n;
    w.secondaryRms = n * std::sqrt((1 - w.dutyCycle) * meanSquare);
    w.secondaryMean = n * middle * (1 - w.dutyCycle);
    return w;
}

} // namespace

FlybackWaveforms EstimateWaveforms(const FlybackStage& stage, double busVoltage) {
    FlybackWaveforms w = triangleOrTrapezoid(stage, busVoltage, stage.inputPower());
    const FlybackWaveforms output = triangleOrTrapezoid(stage, busVoltage, stage.secondaryPower());
    w.secondaryPeak = output.secondaryPeak;
    w.secondaryRms = output.secondaryRms;
    w.secondaryMean = output.secondaryMean;
    return w;
}

std::optional<MainsOperatingPoint> DesignPointAtMains(double mainsVoltage, const DesignSpec& spec,
                                                      const DesignEngine& engine) {
    const EngineState& state = engine.state();
    const auto power = readBack(spec.OutPw, engine.locale());
    const auto efficiency = readBack(spec.Effi, engine.locale());
    if (!power || !efficiency || *efficiency <= 0 || state.C2Effective <= 0 ||
        state.CurveVminSteps <= 0 || Hertz(state.LineFrequency) <= 0 || !(mainsVoltage > 0))
        return std::nullopt;
    MainsOperatingPoint point = OperatingPointAtMains(mainsVoltage, state, power, efficiency);
    if (point.valleyStep.value_or(0) == 0 || !point.valley)
        return std::nullopt;
    // Below half the peak the capacitor has all but emptied before the mains
    // comes back: no bus a flyback could be designed for.
    if (*point.valley < MinimumValleyShare * point.vpk)
        return std::nullopt;
    return point;
}

std::optional<double> BusValleyAt(double mainsVoltage, const DesignSpec& spec,
                                  const DesignEngine& engine) {
    const auto point = DesignPointAtMains(mainsVoltage, spec, engine);
    return point ? point->valley : std::nullopt;
}

} // namespace norix
