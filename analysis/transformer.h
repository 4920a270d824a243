#pragma once
// The construction sheet of the flyback transformer: how to wind what the
// design computed. Whole turns, the gap and AL, the wire of each winding
// (round enamelled wire of the IEC 60317 diameters, strands under twice the
// skin depth), turns per layer and layers on the chosen core's coil former,
// the copper fill, the reinforced insulation between primary and secondary,
// the copper loss with Dowell's factor, the core loss from the flux swing,
// the temperature rise and the leakage of the winding order.
//
// It reads the engine's results and working values and the catalogue; it
// changes nothing. A given transformer has no core: the sheet then holds what
// its inductances and turns alone give.

#include "cores.h"
#include "designengine.h"
#include "flybackwaveforms.h"

#include <optional>
#include <string>
#include <vector>

namespace norix {

// Current of one winding over a switching period: a ramp from `start` to
// `end` amperes during `share` of the period, zero for the rest (a triangle
// in discontinuous conduction, a trapezoid in continuous conduction).
struct WindingCurrent {
    double start = 0, end = 0; // A
    double share = 0;          // of the switching period, 0..1
    double rms() const;
    double mean() const;
    double peak() const { return std::max(start, end); }
    // RMS of the n-th harmonic of the switching frequency (n >= 1).
    double harmonicRms(int n) const;
};

// The winding currents of the true flyback waveforms (flybackwaveforms.h)
// at one bus voltage, as the ramps whose harmonics the copper loss sums.
struct FlybackPoint {
    double bus = 0;        // V
    double inputPower = 0; // W
    double frequency = 0;  // Hz
    bool continuous = false;
    double onTime = 0, resetTime = 0; // s
    WindingCurrent primary;           // A
    WindingCurrent secondary;         // A in the secondary
    double rippleCurrent = 0;         // A, primary current swing during the on-time
};

// The ramps of `waveforms` at the switching `frequency`: the primary from
// its valley to its peak over the on-time, the secondary from its peak down
// to the current its mean leaves.
FlybackPoint WindingCurrentsOf(const FlybackWaveforms& waveforms, double frequency);

// Dowell's AC resistance factor of a winding portion of `layers` layers with
// the layer thickness over the skin depth `delta` (porosity included).
double DowellFactor(double delta, double layers);

// Temperature rise of a wound transformer in still air from its loss (W) and
// surface area (cm2): 450 (P / A)^0.826, the empirical relation of the
// Transformer and Inductor Design Handbook (McLyman).
double TemperatureRise(double loss, double surfaceArea);

struct WireChoice {
    double copper = 0;  // mm, strand conductor diameter
    double overall = 0; // mm, strand overall diameter
    int strands = 1;
    bool tripleInsulated = false;
    bool litz = false;         // a Litz wire of `strands` strands is suggested
    double area() const;       // mm2 of copper
    double turnWidth() const;  // mm one turn takes along the layer
    double turnHeight() const; // mm one layer takes
    std::string text() const;  // "4 x 0.45 mm", "0.355 mm", "Litz 40 x 0.1 mm"
};

struct Winding {
    std::string name; // "Primary", "Secondary", "Auxiliary"
    int turns = 0;
    WindingCurrent current; // at the lowest mains
    WireChoice wire;
    double currentDensity = 0; // A/mm2
    int turnsPerLayer = 0;
    int layers = 0;                    // of the whole winding (both halves of a split primary)
    double height = 0;                 // mm of build
    double turnLength = 0;             // mm, mean turn at its place in the stack
    double dcResistance = 0;           // ohm at the winding temperature
    double acFactor = 0;               // copper loss over the DC loss at its RMS current
    double dcLoss = 0, copperLoss = 0; // W
};

// One layer group of the winding stack from the former outwards, for the
// drawing and the leakage: a winding portion or insulating tape.
struct StackItem {
    std::string label; // "P1 44 t", "S 11 t", "Tape 3 x 25 um"
    int winding = -1;  // index in `windings`, -1 for tape
    int turns = 0, layers = 0;
    double bottom = 0, height = 0; // mm above the former's wall
    double margin = 0;             // mm of margin tape at each end
};

enum class InsulationOption { MarginTape, TripleInsulatedSecondary };

struct Insulation {
    InsulationOption option = InsulationOption::TripleInsulatedSecondary;
    double workingVoltage = 0;   // V rms the creepage is chosen for
    double requiredCreepage = 0; // mm, reinforced
    double creepage = 0;         // mm given by the margins (0 with triple-insulated wire)
    double margin = 0;           // mm of margin tape at each end of each layer
    int tapeLayers = 0;          // between primary and secondary
    std::string text;            // one sentence for the sheet
};

struct TransformerConstruction {
    bool hasCore =
        false; // a catalogue core (a given transformer, or a forced unknown core, has none)
    bool designed = false; // the program designed the transformer
    std::string coreName;  // "E20/10/5", the typed name, or "" for a given transformer
    std::string grade;     // ferrite grade
    const CoreGeometry* core = nullptr;
    double ae = 0; // mm2, 0 when unknown

    // Turns: the design's (Np whole, Ns and Naux as computed) and the whole turns.
    double designNp = 0, designNs = 0, designNaux = 0;
    int np = 0, ns = 0, naux = 0;
    double designVor = 0, vor = 0;       // V
    double designDmax = 0, dmax = 0;     // at the lowest bus
    double designFlux = 0, peakFlux = 0; // G at the lowest mains' peak current

    double lp = 0;          // uH
    double al = 0;          // nH per turn squared
    double alTolerance = 0; // %, ground gap
    double gap = 0;         // mm, centre-leg gap
    double spacer = 0;      // mm, spacer in every leg giving the same inductance
    double designGap = 0;   // mm, the method's

    double frequency = 0;          // Hz
    double skinDepth = 0;          // mm at the switching frequency and winding temperature
    std::vector<Winding> windings; // primary, secondary, auxiliary
    std::vector<StackItem> stack;
    Insulation insulation;
    std::string otherOption; // the option not chosen, in one sentence
    double stackHeight = 0;  // mm
    bool fits = false;     // the stack within the former's height and every layer within its width
    double copperFill = 0; // copper area over the core window area
    double fillLimit = 0.4;

    double fluxSwing = 0;                               // G at the lowest mains
    double copperLoss = 0, coreLoss = 0, totalLoss = 0; // W at the lowest mains
    double temperatureRise = 0;                         // K
    double ambient = 0;                                 // degC
    double leakage = 0;                                 // uH estimated for the winding order
    double designLeakage = 0;                           // uH, the method's 2 % of Lp
    std::string windingOrder;                           // "P1 - S - P2 - Aux"
    std::vector<std::string> notes;                     // what could not be computed, and why
};

// Ambient air around the transformer inside the supply's case.
inline constexpr double TransformerAmbient = 40; // degC

// The construction of the transformer the engine last computed, at the
// lowest mains with the design's input power. An engine that never ran gives
// a sheet with a note and nothing else.
TransformerConstruction BuildTransformer(const DesignSpec& spec, const DesignEngine& engine);

// The transformer's copper and core losses (W) at another operating point,
// with the windings and core of `construction`, and the temperature rise they
// give; nothing for a construction without windings.
struct TransformerLoss {
    double copper = 0, core = 0, temperatureRise = 0;
    bool known = false;
};
TransformerLoss TransformerLossAt(const TransformerConstruction& construction,
                                  const FlybackPoint& point);

// The sheet as the window, the printed page and norix-cli show it: sections
// of captioned rows whose values are already texts, so every place that
// shows the sheet shows the same numbers.
struct SheetRow {
    std::string caption;
    std::string value;
};
struct SheetSection {
    std::string title;
    std::vector<SheetRow> rows;
};
std::vector<SheetSection> TransformerSheet(const TransformerConstruction& construction);

// A number as the sheets write it: `decimals` decimals, "-" when not finite.
std::string SheetNumber(double value, int decimals);

} // namespace norix
