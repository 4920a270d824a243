#pragma once
// The computing steps of one design run, in run order, each on the records of
// the engine. DesignEngine calls them; tests call them one by one.
//
// Every numbered step is atomic: it computes into locals inside one attempt()
// and commits at its end, so a step that fails (StepFailed) changes nothing
// and the previous run's text or value stays. A value that an earlier step of
// the same run could not compute is held as an empty optional; a step that
// needs it fails in turn instead of computing with a made-up 0.

#include "busvalley.h"
#include "checkedmath.h"
#include "designrecords.h"
#include "numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace norix {

struct StepContext {
    const DesignSpec& spec;
    const NumberLocale& locale;
    DesignResult& result;
    ResultView& view;
    EngineState& state;
    // How the bus valley is found; tests compare the search with the full scan.
    ValleyMethod valleyMethod = ValleyMethod::Search;

    // An input or shown text as a number; an unreadable text fails the step.
    double number(std::string_view text) const { return ToNumber(text, locale); }
};

// A value computed earlier in this run; its absence fails the step that needs it.
template <class T> const T& need(const std::optional<T>& value) {
    if (!value)
        FailStep("an earlier step could not compute this value");
    return *value;
}
// A temporary would be gone before its value is used.
template <class T> const T& need(const std::optional<T>&& value) = delete;

// Oscillator R2 and C4 for the switching frequency.
void ComputeOscillator(StepContext& context);

// The standard input capacitor (uF) for the displayed C2 with its 25 % margin:
// the first list value not below it and above the previous one; none above
// 440 uF, where the computed value itself is used.
std::optional<double> StandardInputCapacitor(double withMarginMicrofarad);

// Bulk capacitor C2 (branch A after Continue, branch B after a pick), the DC
// bus range and the search of the minimum bus voltage Vmin.
void ComputeInputCapacitor(StepContext& context);

// Dmax, Ipeak, Lp and the RMS currents at Vmin; with a designed transformer
// it runs ComputeTransformer after Lp.
void ComputeOperatingPoint(StepContext& context);
void ComputeTransformer(StepContext& context);

// L2, C7 and C8 of the two-cell output filter.
void ComputeOutputFilter(StepContext& context);

// A computed output capacitor (uF) raised to a stocked value, possibly two
// parts in parallel (part2 0 for a single part, both 0 when no value fits
// and the computed one stays).
struct StandardCapacitor {
    double value = 0, part1 = 0, part2 = 0;
};
StandardCapacitor StandardC7(double computedMicrofarad);
StandardCapacitor StandardC8(double computedMicrofarad);

// RCD snubber and Zener clamp, leakage inductance and the maximum drain voltage.
void ComputeClamp(StepContext& context);

enum class Rounding { Up, Down };
// Nearest E12 value (0.1 to 820000) above or below x: up takes the smallest
// value not below x, down the largest value strictly below it; an x outside
// the series (not above 0.1, above 820000) comes back unchanged.
double StandardValue(double x, Rounding direction);

// Mains sweep from VmainsStart to 300 V: the six curves and Opmode.
void ComputeMainsSweep(StepContext& context);

// Drain current and drain voltage over one switching period at a mains
// voltage: source 0 at VmainsStart, 1 and 2 at chosenVoltageText. Returns the
// refusal message for a voltage above VoltMax (the charts stay as they were).
std::optional<std::string> DrawWaveforms(StepContext& context, WaveformSource source,
                                         std::string_view chosenVoltageText);

// The three device limits of the finished run, as messages and red boxes.
void CheckLimits(StepContext& context);

} // namespace norix
