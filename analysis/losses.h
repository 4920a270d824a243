#pragma once
// The loss budget: where the input power goes at the lowest and the highest
// mains voltage. The switch's conduction, switching and off-state losses and
// the controller's own consumption are the method's loss curves (at the
// junction temperature the data sheet's thermal resistance gives); every
// other part is priced from its current in the true flyback waveforms and
// its catalogue data: clamp, output rectifier, output capacitors' ESR, input
// bridge, inrush NTC, input capacitor ESR, transformer copper and core.
// Beside it the estimated efficiency and the efficiency the design assumed.

#include "clampestimate.h"
#include "designengine.h"
#include "flybackwaveforms.h"
#include "inputstage.h"
#include "transformer.h"

#include <string>
#include <vector>

namespace norix {

// The parts the budget prices, with the catalogue's values by default.
struct LossParts {
    double rectifierDrop = 0;     // V, forward voltage at zero current (straight-line model)
    double rectifierSlope = 0;    // ohm, its slope
    double rectifierRecovery = 0; // s, reverse recovery time (0 for a Schottky)
    double bridgeDrop = 0;        // V per diode, two conduct at a time (0: no bridge)
    bool ntc = true;              // the inrush NTC R1
    double ntcCold = 0;           // ohm at 25 degC
    double ntcB = 0;              // K, its B constant
    double ntcDissipation = 0;    // W/K, its dissipation constant in still air
    double inputEsrLow = 0;       // ohm of C2 at twice the line frequency
    double inputEsrHigh = 0;      // ohm of C2 at the switching frequency
    double esr7 = 0, esr8 = 0;    // ohm
    double filterReactance = 0;   // ohm of L2 at the switching frequency
    double firstRipple = 0;       // V, the first cell's ripple across C7
    double clampResistor = 0;     // ohm of Rx; 0 for a Zener clamp
    double clampCapacitor = 0;    // F of C10
    double zenerBreakdown = 0;    // V, the breakdown of the listed Zener D4 (Vor + Vz)
    double controllerPower = 0;   // W the device's own supply takes
    double ambient = 40;          // degC inside the case
};

// The operating point a column of the budget is priced at.
struct LossOperatingPoint {
    double mains = 0;            // V rms; 0 when the bus is a DC source (no input side)
    double lineFrequency = 0;    // Hz
    double inputCapacitance = 0; // F of C2
    double busValley = 0;        // V the converter runs at
    double busPeak = 0;          // V, for the rectifier's reverse voltage
    FlybackStage stage;          // with the transformer's whole turns
    FlybackPoint flyback;        // its winding currents at busValley
};

// The switch's share, as the method's loss curves give it.
struct SwitchLosses {
    double conduction = 0, switching = 0, offState = 0, controller = 0; // W
    double junction = 0;                                                // degC
    bool runaway = false;         // the on-resistance's rise heats faster than the die cools
    bool overTemperature = false; // the junction above MaximumJunction
};

// The switch's highest junction temperature.
inline constexpr double MaximumJunction = 150; // degC

struct LossItem {
    std::string id;           // stable key for scripts: "switch-conduction", ...
    std::string name;         // for the table and the chart
    double low = 0, high = 0; // W at the lowest and the highest mains
};

struct LossColumn {
    double mains = 0, bus = 0;
    double inputPower = 0;   // W the design is sized for at this point
    double outputPower = 0;  // W
    double losses = 0;       // W, sum of the items
    double efficiency = 0;   // output over output plus losses
    double junction = 0;     // degC of the switch
    double clampVoltage = 0; // V above the bus
    bool continuous = false;
};

struct LossBudget {
    LossColumn low, high;
    std::vector<LossItem> items;
    double typedEfficiency = 0;
    bool efficiencyWarning = false;
    std::string message;            // one sentence on the efficiency
    std::vector<std::string> notes; // what could not be priced, and why
    bool ok() const { return !items.empty(); }
};

// The priced parts of one operating point, in the order of the budget's items,
// with the switch and the transformer as given; the clamp voltage it found is
// written to `clampVoltage` when given.
std::vector<double> PriceLosses(const LossParts& parts, const LossOperatingPoint& point,
                                const SwitchLosses& device, const TransformerLoss& transformer,
                                double* clampVoltage = nullptr);
// Ids and names of the items, in that order.
const std::vector<std::pair<std::string, std::string>>& LossItemNames();

// The catalogue's parts for the design the engine last computed.
LossParts DefaultLossParts(const DesignSpec& spec, const DesignEngine& engine);

// The method's switch losses at a mains voltage, between its sweep points, at
// the junction temperature they heat the device to.
SwitchLosses MethodSwitchLosses(const DesignSpec& spec, const DesignEngine& engine, double mains,
                                double ambient);

// The budget of the design the engine last computed, with its transformer.
LossBudget BuildLossBudget(const DesignSpec& spec, const DesignEngine& engine,
                           const TransformerConstruction& transformer);

// The budget as the window, the printed page and norix-cli show it: one row
// per item with the two columns as texts, then the sums.
struct BudgetRow {
    std::string name, low, high;
};
std::vector<BudgetRow> LossBudgetRows(const LossBudget& budget);

// Efficiencies further apart than this mean the design is sized for the wrong input power.
inline constexpr double EfficiencyTolerance = 0.05;

} // namespace norix
