// The loss budget at the lowest and the highest mains voltage.
//
// The physics of each line:
// - clamp: the leakage energy 1/2 Ll Ipk^2 reaches the clamp with the
//   magnetising factor Vc / (Vc - Vor), because the magnetising inductance
//   keeps feeding it while the leakage current falls; an RCD clamp settles
//   where C10, charged to its peak and discharged through Rx for a period,
//   takes that energy; a Zener clamps at its own voltage;
// - output rectifier: V0 Iavg + r Irms^2 of the straight-line forward model,
//   and in continuous conduction the recovery 1/2 Vr I trr f of the current
//   it is switched off at;
// - output capacitors: C7 carries the secondary current less the load
//   current, sqrt(Isrms^2 - Iout^2); C8 the first cell's ripple through L2;
// - input: the bridge and the NTC carry the charging pulses of C2, from the
//   valley of the bus to the mains peak, i = w C Vpk cos(wt) + Idc; C2 the
//   same pulses less their mean and the primary current less its mean;
// - the NTC settles where I^2 R(T) = delta (T - Ta), R(T) = R25 e^(B (1/T - 1/T25));
// - the switch's junction: Tj = Ta + Rth P, its on-resistance between the
//   method's 60 and 100 degC values.

#include "losses.h"

#include "catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace norix {

namespace {

constexpr double Pi = std::numbers::pi;

std::optional<double> read(std::string_view text, const NumberLocale& locale) {
    if (IsEmptyEntry(text))
        return std::nullopt;
    const auto value = TryToNumber(text, locale);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

double ntcLoss(const LossParts& parts, double current) {
    if (!parts.ntc || current <= 0 || parts.ntcDissipation <= 0)
        return 0;
    const auto resistance = [&](double kelvin) {
        return parts.ntcCold * std::exp(parts.ntcB * (1 / kelvin - 1 / 298.15));
    };
    const double ambient = parts.ambient + 273.15;
    double low = ambient, high = ambient + 300;
    for (int i = 0; i < 80; ++i) {
        const double t = (low + high) / 2;
        if (current * current * resistance(t) > parts.ntcDissipation * (t - ambient))
            low = t;
        else
            high = t;
    }
    return current * current * resistance((low + high) / 2);
}

// The sweep's value at a mains voltage, straight between its points.
double along(const std::vector<ChartPoint>& points, double mains) {
    if (points.empty())
        return 0;
    if (mains <= points.front().x)
        return points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (mains <= points[i].x) {
            const double share = (mains - points[i - 1].x) / (points[i].x - points[i - 1].x);
            return points[i - 1].y + share * (points[i].y - points[i - 1].y);
        }
    return points.back().y;
}

double alongState(const std::vector<double>& values, const std::vector<ChartPoint>& xs,
                  double mains) {
    std::vector<ChartPoint> points;
    for (std::size_t i = 0; i < values.size() && i < xs.size(); ++i)
        points.push_back({xs[i].x, values[i]});
    return along(points, mains);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& LossItemNames() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"switch-conduction", "Switch IC1 conduction"},
        {"switch-switching", "Switch IC1 turn-on and turn-off"},
        {"switch-off-state", "Switch IC1 off-state"},
        {"controller", "Controller supply"},
        {"clamp", "Clamp"},
        {"rectifier", "Output rectifier D2"},
        {"output-capacitors", "Output capacitors C7, C8 (ESR)"},
        {"bridge", "Input bridge BR1"},
        {"ntc", "Inrush NTC R1"},
        {"input-capacitor", "Input capacitor C2 (ESR)"},
        {"transformer-copper", "Transformer copper"},
        {"transformer-core", "Transformer core"},
    };
    return names;
}

std::vector<double> PriceLosses(const LossParts& parts, const LossOperatingPoint& point,
                                const SwitchLosses& device, const TransformerLoss& transformer,
                                double* clampVoltage) {
    const FlybackPoint& f = point.flyback;
    const FlybackStage& stage = point.stage;
    const double frequency = f.frequency;

    // Clamp, from its energy balance at this bus and peak current.
    const double peak = f.primary.peak();
    double clamp = 0, level = 0;
    if (parts.clampResistor > 0 && parts.clampCapacitor > 0) {
        if (const auto rcd =
                EstimateRcdClamp(stage, RcdClampParts{parts.clampCapacitor, parts.clampResistor},
                                 point.busValley, peak)) {
            clamp = rcd->power;
            level = rcd->clampPeak;
        }
    } else if (parts.zenerBreakdown > 0) {
        if (const auto zener =
                EstimateZenerClamp(stage, parts.zenerBreakdown, point.busValley, peak)) {
            clamp = zener->power;
            level = zener->breakdown + zener->rise;
        }
    }
    if (clampVoltage)
        *clampVoltage = level;

    // Output rectifier.
    const WindingCurrent& s = f.secondary;
    const double blocking = stage.outputVoltage + point.busPeak / stage.turnsRatio;
    const double rectifier = parts.rectifierDrop * s.mean() +
                             parts.rectifierSlope * s.rms() * s.rms() +
                             0.5 * blocking * s.end * parts.rectifierRecovery * frequency;

    // Output capacitors.
    const double load = stage.outputPower / stage.outputVoltage;
    const double ripple7 = std::max(0.0, s.rms() * s.rms() - load * load);
    const double ripple8 = parts.filterReactance > 0
                               ? parts.firstRipple / (Pi * std::sqrt(2.0) * parts.filterReactance)
                               : 0;
    const double capacitors = ripple7 * parts.esr7 + ripple8 * ripple8 * parts.esr8;

    // Input: bridge, NTC, C2 (none for a bus held by a DC source).
    double bridge = 0, ntc = 0, input = 0;
    const double primaryAc =
        std::max(0.0, f.primary.rms() * f.primary.rms() - f.primary.mean() * f.primary.mean());
    if (point.mains > 0 && point.inputCapacitance > 0) {
        const InputStageEstimate in = EstimateInputStage(point.mains, point.lineFrequency,
                                                         point.inputCapacitance, f.inputPower);
        bridge = 2 * parts.bridgeDrop * in.bridgeMean;
        ntc = ntcLoss(parts, in.lineRms);
        input =
            in.capacitorRms * in.capacitorRms * parts.inputEsrLow + primaryAc * parts.inputEsrHigh;
    }

    return {device.conduction,
            device.switching,
            device.offState,
            device.controller,
            clamp,
            rectifier,
            capacitors,
            bridge,
            ntc,
            input,
            transformer.copper,
            transformer.core};
}

LossParts DefaultLossParts(const DesignSpec& spec, const DesignEngine& engine) {
    LossParts parts;
    const EngineState& state = engine.state();
    const NumberLocale& locale = engine.locale();
    const auto number = [&](std::string_view text) { return read(text, locale); };
    const RectifierRatings& diode = OutputRectifierFor(number(spec.OutVol));
    parts.rectifierDrop = diode.knee;
    parts.rectifierSlope = diode.slope();
    parts.rectifierRecovery = diode.recoveryTime;
    parts.bridgeDrop = BridgeDiodeDrop;
    parts.ntcCold = InrushNtcCold;
    parts.ntcB = InrushNtcB;
    parts.ntcDissipation = InrushNtcDissipation;
    const double c2 = state.C2Shown > 0 ? state.C2Shown : state.C2Effective / 0.8;
    const double lineFrequency =
        Hertz(state.LineFrequency) > 0 ? Hertz(state.LineFrequency) : Hertz(spec.LineFrequency);
    if (c2 > 0) {
        parts.inputEsrLow = InputCapacitorLossFactor / (2 * Pi * 2 * lineFrequency * c2);
        parts.inputEsrHigh = InputCapacitorHighFrequencyShare * parts.inputEsrLow;
    }
    const auto coRo = number(spec.CoRo);
    if (coRo && state.C7 > 0)
        parts.esr7 = *coRo / state.C7;
    if (coRo && state.C8 > 0)
        parts.esr8 = *coRo / state.C8;
    const auto frequency = number(spec.Swfrequ);
    if (state.L2 > 0 && frequency)
        parts.filterReactance = 2 * Pi * *frequency * state.L2 * 1e-6;
    parts.firstRipple = number(spec.Fcripple).value_or(0);
    if (IsRcdClampText(spec.DeviceText)) {
        if (state.Rssn > 0)
            parts.clampResistor = state.Rssn * 1000;
        if (state.Cssn > 0)
            parts.clampCapacitor = state.Cssn * 1e-9;
    } else {
        // The listed D4 breaks down at the reflected voltage plus the clamp's Vz.
        parts.zenerBreakdown = state.Vreflected + state.Vz;
    }
    parts.controllerPower = ControllerLoss;
    return parts;
}

SwitchLosses MethodSwitchLosses(const DesignSpec& spec, const DesignEngine& engine, double mains,
                                double ambient) {
    SwitchLosses out;
    const EngineState& state = engine.state();
    const DesignResult& result = engine.result();
    const auto& hot = result.Graph3Totpon.points;
    if (hot.empty())
        return out;
    const DeviceRatings& device = RatingsFor(DeviceOf(spec.DeviceText));
    // Each term straight between the sweep points, as the curves are drawn.
    std::vector<double> squares, offState;
    for (std::size_t i = 0; i < state.IrmsPCurve.size() && i < state.VminCurve.size(); ++i) {
        squares.push_back(state.IrmsPCurve[i] * state.IrmsPCurve[i]);
        // 2.718 for e, as the method's loss curves.
        offState.push_back(OffStateLossScale *
                           std::pow(2.718, OffStateLossSlope * state.VminCurve[i]));
    }
    const double irmsSquared = alongState(squares, hot, mains);
    const double total100 = along(hot, mains);
    const double conduction100 = device.rOnHot * irmsSquared;
    out.offState = alongState(offState, hot, mains);
    out.controller = ControllerLoss;
    out.switching = std::max(0.0, total100 - conduction100 - out.offState - out.controller);
    // The on-resistance grows linearly with Tj between the method's two
    // values: P(Tj) = fixed + I^2 (r60 + slope (Tj - 60)), so
    // Tj = Ta + Rth P(Tj) solves in closed form, unless Rth slope I^2
    // reaches 1: then each degree heats the die by another, the thermal
    // runaway, and the junction is taken at its 150 degC maximum.
    const double slope = (device.rOnHot - device.rOnWarm) / (100 - 60);
    const double fixed =
        out.switching + out.offState + out.controller + (device.rOnWarm - slope * 60) * irmsSquared;
    const double gain = device.thermalResistance * slope * irmsSquared;
    out.runaway = gain >= 1 - 1e-9;
    double junction =
        out.runaway ? MaximumJunction : (ambient + device.thermalResistance * fixed) / (1 - gain);
    if (out.runaway || junction > MaximumJunction)
        out.overTemperature = true;
    out.junction = junction;
    out.conduction = (device.rOnWarm + slope * (junction - 60)) * irmsSquared;
    return out;
}

LossBudget BuildLossBudget(const DesignSpec& spec, const DesignEngine& engine,
                           const TransformerConstruction& transformer) {
    LossBudget budget;
    const EngineState& state = engine.state();
    const NumberLocale& locale = engine.locale();
    const auto number = [&](std::string_view text) { return read(text, locale); };
    const auto voltMin = number(spec.VoltMin);
    const auto voltMax = number(spec.VoltMax);
    const auto power = number(spec.OutPw);
    const auto efficiency = number(spec.Effi);
    const auto frequency = number(spec.Swfrequ);
    if (!voltMin || !voltMax || !power || !efficiency || !frequency || *efficiency <= 0 ||
        state.Lp <= 0 || state.Vmin <= 0 || transformer.np <= 0 ||
        engine.result().Graph3Totpon.points.empty()) {
        budget.notes.push_back("The design has no complete results yet: compute it first.");
        return budget;
    }
    budget.typedEfficiency = *efficiency;
    const LossParts parts = DefaultLossParts(spec, engine);
    std::optional<FlybackStage> stage = StageOfDesign(spec, engine);
    if (!stage) {
        budget.notes.push_back("The design has no complete results yet: compute it first.");
        return budget;
    }
    // The transformer as it is wound: its whole turns.
    stage->turnsRatio = double(transformer.np) / transformer.ns;
    stage->reflected = transformer.vor;
    const double lineFrequency =
        Hertz(state.LineFrequency) > 0 ? Hertz(state.LineFrequency) : Hertz(spec.LineFrequency);

    std::vector<double> low, high;
    for (const bool lowest : {true, false}) {
        const double mains = lowest ? *voltMin : *voltMax;
        LossOperatingPoint point;
        point.mains = mains;
        point.lineFrequency = lineFrequency;
        point.inputCapacitance = state.C2Shown;
        point.busPeak = mains * std::sqrt(2.0);
        // The pages' minimum bus at the lowest mains; the bus valley at the highest.
        point.busValley =
            lowest ? state.Vmin : BusValleyAt(mains, spec, engine).value_or(point.busPeak);
        point.stage = *stage;
        point.flyback = WindingCurrentsOf(EstimateWaveforms(*stage, point.busValley), *frequency);
        const FlybackPoint& flyback = point.flyback;
        const SwitchLosses device = MethodSwitchLosses(spec, engine, mains, parts.ambient);
        TransformerLoss magnetics;
        if (lowest && transformer.hasCore) {
            magnetics.copper = transformer.copperLoss;
            magnetics.core = transformer.coreLoss;
            magnetics.known = true;
        } else {
            magnetics = TransformerLossAt(transformer, flyback);
        }
        LossColumn& column = lowest ? budget.low : budget.high;
        column.mains = mains;
        column.bus = point.busValley;
        column.inputPower = stage->inputPower();
        column.outputPower = *power;
        column.junction = device.junction;
        if (device.overTemperature)
            budget.notes.push_back(
                "At " + fixed(mains, 0) + " V the switch's junction " +
                (device.runaway ? std::string("runs away thermally")
                                : "reaches " + fixed(device.junction, 0) + " degC") +
                ", above the " + fixed(MaximumJunction, 0) +
                " degC it may reach: the switch needs a lower loss or a better heatsink.");
        column.continuous = flyback.continuous;
        (lowest ? low : high) = PriceLosses(parts, point, device, magnetics, &column.clampVoltage);
        double sum = 0;
        for (double value : lowest ? low : high)
            sum += value;
        column.losses = sum;
        column.efficiency = *power / (*power + sum);
    }
    if (!transformer.hasCore)
        budget.notes.push_back("The transformer's copper and core losses are not known without "
                               "its core: the budget leaves them out.");
    const auto& names = LossItemNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        budget.items.push_back({names[i].first, names[i].second, low[i], high[i]});
    const double worst = std::min(budget.low.efficiency, budget.high.efficiency);
    const double apart = std::max(std::fabs(budget.low.efficiency - *efficiency),
                                  std::fabs(budget.high.efficiency - *efficiency));
    budget.efficiencyWarning = apart > EfficiencyTolerance;
    budget.message = "Estimated efficiency " + fixed(100 * budget.low.efficiency, 1) + " % at " +
                     fixed(*voltMin, 0) + " V and " + fixed(100 * budget.high.efficiency, 1) +
                     " % at " + fixed(*voltMax, 0) + " V against the " +
                     fixed(100 * *efficiency, 1) + " % the design assumes";
    if (budget.efficiencyWarning)
        budget.message += ": more than 5 points apart, so the design is sized for the wrong "
                          "input power; run it again with an efficiency of " +
                          fixed(worst, 2) + ".";
    else
        budget.message += ", within 5 points.";
    return budget;
}

std::vector<BudgetRow> LossBudgetRows(const LossBudget& budget) {
    std::vector<BudgetRow> rows;
    if (!budget.ok())
        return rows;
    const auto w = [](double value) { return fixed(value, 3) + " W"; };
    rows.push_back(
        {"Mains voltage", fixed(budget.low.mains, 0) + " V", fixed(budget.high.mains, 0) + " V"});
    rows.push_back(
        {"Bus valley", fixed(budget.low.bus, 1) + " V", fixed(budget.high.bus, 1) + " V"});
    rows.push_back({"Conduction mode", budget.low.continuous ? "continuous" : "discontinuous",
                    budget.high.continuous ? "continuous" : "discontinuous"});
    for (const LossItem& item : budget.items)
        rows.push_back({item.name, w(item.low), w(item.high)});
    rows.push_back({"Total losses", w(budget.low.losses), w(budget.high.losses)});
    rows.push_back({"Output power", w(budget.low.outputPower), w(budget.high.outputPower)});
    rows.push_back({"Estimated efficiency", fixed(100 * budget.low.efficiency, 1) + " %",
                    fixed(100 * budget.high.efficiency, 1) + " %"});
    rows.push_back({"Efficiency the design assumes", fixed(100 * budget.typedEfficiency, 1) + " %",
                    fixed(100 * budget.typedEfficiency, 1) + " %"});
    rows.push_back({"Switch junction temperature", fixed(budget.low.junction, 0) + " degC",
                    fixed(budget.high.junction, 0) + " degC"});
    rows.push_back({"Clamp voltage above the bus", fixed(budget.low.clampVoltage, 0) + " V",
                    fixed(budget.high.clampVoltage, 0) + " V"});
    return rows;
}

} // namespace norix
