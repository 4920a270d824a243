// The bulk input capacitor C2 and the DC bus range it gives.

#include "designsteps.h"
#include "mainspoint.h"
#include "usertexts.h"

#include <array>
#include <cmath>

namespace norix {

namespace {

// The standard capacitors of the list CmbFraOutputC2, in uF.
constexpr std::array<double, 14> StandardInputCapacitorsUf = {
    47, 56, 68, 82, 100, 150, 220, 267, 276, 288, 302, 320, 370, 440,
};

// Capacitors are derated by their -20 % tolerance in every bus calculation.
constexpr double CapacitorDerating = 0.8;
// The automatic choice leaves a 25 % margin above the computed value.
constexpr double CapacitorMargin = 1.25;

const char* const StandardNote = " In the calculation, the standard  input capacitor value is "
                                 "reduced by 20%, to take into account its precision (+-20%).";
const char* const ComputedNote = " In the calculation, the computed  input capacitor value is "
                                 "reduced by 20%, to take into account its precision (+-20%).";

struct LineConstants {
    double tquarter;
    std::int16_t steps, curveSteps;
};

// 4.16 ms at 60 Hz, a little short of the true quarter period of 4.1667 ms:
// kept, because stored designs and printed reports were computed with it.
LineConstants lineConstants(LineFrequency frequency) {
    if (frequency == LineFrequency::Hz60)
        return {0.00416, 1640, 410};
    return {0.005, 2000, 500};
}

// Branch A, after Continue: the capacitor is computed and a standard value chosen.
void chooseCapacitor(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;
    const double sqrt2 = std::sqrt(2.0);

    attempt([&] {
        const double estimate =
            RoundInt16(sqrt2 * context.number(spec.VoltMin) - context.number(spec.Inripple));
        state.Vmin = estimate;
    });

    attempt([&] {
        const std::int16_t vmaxDc = RoundInt16(context.number(spec.VoltMax) * sqrt2);
        const std::string text = FormatGeneral(vmaxDc, context.locale);
        state.VmaxDc = vmaxDc;
        result.Vmax = text;
    });

    result.C2List.clear();
    for (double value : StandardInputCapacitorsUf)
        result.C2List.push_back(FormatGeneral(value, NumberLocale::point()));

    const LineConstants line = lineConstants(spec.LineFrequency);
    state.Tquarter = line.tquarter;
    state.LineFrequency = spec.LineFrequency;
    state.VminSteps = line.steps;
    state.CurveVminSteps = line.curveSteps;

    // Conduction angle of the rectifier at the first estimate of the valley.
    std::optional<double> theta;
    attempt([&] {
        const double r = Div(state.Vmin / sqrt2, context.number(spec.VoltMin));
        theta = std::atan(Div(r, Sqrt(1 - r * r)));
    });

    // 3.14, not pi: stored designs and printed reports were computed with it.
    std::optional<double> dischargeTime;
    attempt([&] { dischargeTime = state.Tquarter * (1 + 2 * need(theta) / 3.14); });

    std::optional<double> energy; // J drawn from the capacitor during the discharge
    attempt([&] {
        energy = Div(need(dischargeTime) * context.number(spec.OutPw), context.number(spec.Effi));
    });

    attempt([&] {
        const double voltMin = context.number(spec.VoltMin);
        const double vpk = sqrt2 * voltMin;
        state.VpkSquared = vpk * vpk;
        state.Vpk = vpk;
    });

    attempt([&] {
        const double c2 =
            Div(1000000.0 * 2 * need(energy), state.VpkSquared - state.Vmin * state.Vmin);
        result.C2 = FormatMasked(c2, "###.##", context.locale);
    });

    // The margin applies to the displayed, rounded capacitor.
    std::optional<double> withMargin;
    attempt([&] { withMargin = context.number(result.C2) * CapacitorMargin; });

    result.C2Label = texts::StandardCapacitorCaption;
    result.War = StandardNote;

    attempt([&] {
        if (const auto standard = StandardInputCapacitor(need(withMargin))) {
            state.C2Effective = CapacitorDerating * *standard / 1000000;
            state.C2Min = *standard / 1000000;
            state.C2Shown = state.C2Min;
        }
    });

    attempt([&] {
        const double c2x = need(withMargin);
        if (c2x > StandardInputCapacitorsUf.back()) {
            state.C2Effective = CapacitorDerating * c2x / 1000000;
            state.C2Min = c2x / 1000000;
            result.C2Label = texts::ComputedCapacitorCaption;
            result.War = ComputedNote;
            state.C2Shown = state.C2Min;
        }
    });
}

// Branch B, after an accepted pick: only the picked capacitor changes; the
// computed C2, Vmax, the list, its caption and note stay as the run after
// Continue wrote them.
void usePickedCapacitor(StepContext& context) {
    EngineState& state = context.state;
    state.C2Shown = state.C2Selected;
    state.C2Effective = CapacitorDerating * state.C2Selected;
    attempt([&] {
        const double sqrt2 = std::sqrt(2.0);
        const double voltMin = context.number(context.spec.VoltMin);
        const double vpk = sqrt2 * voltMin;
        state.VpkSquared = vpk * vpk;
        state.Vpk = vpk;
    });
}

} // namespace

std::optional<double> StandardInputCapacitor(double withMarginMicrofarad) {
    for (std::size_t i = 0; i < StandardInputCapacitorsUf.size(); ++i) {
        const double standard = StandardInputCapacitorsUf[i];
        const bool abovePrevious =
            i == 0 || withMarginMicrofarad > StandardInputCapacitorsUf[i - 1];
        if (withMarginMicrofarad <= standard && abovePrevious)
            return standard;
    }
    return std::nullopt;
}

void ComputeInputCapacitor(StepContext& context) {
    const DesignSpec& spec = context.spec;
    EngineState& state = context.state;
    DesignResult& result = context.result;

    if (state.C2Chosen == 0)
        chooseCapacitor(context);
    else
        usePickedCapacitor(context);

    // Scan the rising quarter-wave from the zero crossing (t = Tquarter after
    // the peak) towards the next peak for the instant where the rectified
    // mains meets the discharging capacitor again.
    BusValleySearch search(ValleyArithmetic::Sweep, Hertz(state.LineFrequency), state.Tquarter,
                           BusSearchTimeStep, state.VminSteps);
    std::optional<int> bestIndex;
    attempt([&] {
        const ValleyScan scan =
            search.find(state.VpkSquared, context.number(spec.OutPw), context.number(spec.Effi),
                        state.C2Effective, ValleyScan{}, context.valleyMethod);
        bestIndex = scan.bestIndex;
    });

    attempt([&] { state.Vmin = search.valleyVoltage(need(bestIndex), state.Vpk); });

    attempt([&] { result.Vmin = FormatMasked(state.Vmin, "###.#", context.locale); });
    attempt([&] { result.C2Standard = FormatStr(Finite(1000000 * state.C2Shown)); });
    attempt([&] {
        const double ripple = state.Vpk - state.Vmin;
        result.Crip = FormatMasked(ripple, "###.##", context.locale);
    });
}

} // namespace norix
