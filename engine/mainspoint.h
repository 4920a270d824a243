#pragma once
// The converter at one mains voltage: the valley of the bus that the bulk
// capacitor gives there, and at that bus the on-times, the reset time and the
// mode. The waveform pages draw from it, and the netlist and the design
// review take the same point, so that a simulated or reviewed mains voltage
// is the one the pages show. The mains sweep computes its points with its
// own expressions (their order of operations fixes the curves' numbers) but
// the same range, search and threshold.

#include "busvalley.h"
#include "designrecords.h"

#include <optional>
#include <string>
#include <string_view>

namespace norix {

// The mains voltages of the sweep and of the "New Vmains" lists: from VoltMin
// rounded down to a multiple of SweepStep up to SweepEnd, whatever VoltMax is.
inline constexpr double SweepStep = 5;  // V
inline constexpr double SweepEnd = 300; // V

// Time steps of the valley searches: the result page's bus minimum, and the
// sweep's and the operating point's.
inline constexpr double BusSearchTimeStep = 0.0000025; // s
inline constexpr double CurveSearchTimeStep = 0.00001; // s

// The share of the period that the discontinuous on-time and its reset
// fill, (Ton + Treset) / Tsw, decides the mode: at ConductionBoundary the
// triangle just fills the period. The pages count a designed transformer
// continuous only above DesignedContinuousThreshold, a margin for the
// tolerance of its gap; the sweep holds a given transformer to the boundary
// itself, the waveforms every transformer to the margin.
inline constexpr double ConductionBoundary = 1;
inline constexpr double DesignedContinuousThreshold = 1.06;

// The result page's Opmode for a sweep that turns continuous at the mains
// voltage `voltage` (as written): " CONTINUOUS up to 300 V" at the latest.
std::string ContinuousModeText(std::string_view voltage);

// The stage at one bus voltage, with Lp, Tsw, IpeakDcm and Vreflected as the
// engine left them. A value whose computation fails (a division by zero, a
// value that is not finite, an input the design lacks) stays empty, and so
// does every value computed from it.
struct ConverterAtBus {
    std::optional<double> onTimeDiscontinuous;    // s, the on-time that reaches IpeakDcm
    std::optional<double> resetTimeDiscontinuous; // s, its reset at Vreflected
    std::optional<double> modeRatio;              // (Ton + Treset) / Tsw of that triangle
    std::optional<double> onTimeContinuous;       // s, the volt-second balance
    std::optional<double> ripple;                 // A, the current's rise during that on-time
    std::optional<double> switchOnCurrent;        // A, the current at turn-on in continuous mode
};

// `power` (W) and `efficiency` are the specification's, none when unreadable.
ConverterAtBus ConverterAt(double busVoltage, const EngineState& state, std::optional<double> power,
                           std::optional<double> efficiency);

struct MainsOperatingPoint {
    double mainsVoltage = 0; // V AC
    double vpk = 0;          // V, the mains peak
    double vpkSquared = 0;   // V2
    // The step of the closest match of the valley search, 0 when no step
    // came within 100 V; empty when the search could not run.
    std::optional<int> valleyStep;
    std::optional<double> valley; // V, the lowest bus voltage of a mains half-period
    ConverterAtBus converter;     // at the valley
};

// The operating point at a mains voltage with the capacitor, line frequency
// and search the engine's state holds (C2Effective, LineFrequency, Tquarter,
// CurveVminSteps), searched in 10 us steps.
MainsOperatingPoint OperatingPointAtMains(double mainsVoltage, const EngineState& state,
                                          std::optional<double> power,
                                          std::optional<double> efficiency,
                                          ValleyMethod method = ValleyMethod::Search);

} // namespace norix
