#pragma once
// The SPICE netlist of a computed design: the power stage at one mains
// voltage, ready for a transient run in ngspice (`ngspice -b FILE.cir`).
// Parts and nodes carry the references of the component list (C2, D1, C10,
// Rx, D4, TR1, D2, C7, L2, C8, D3, R4, C3), so the simulation reads against
// the schematic. The run prints vout, ipeak, iprms, vdrain, pclamp (the
// clamp's power) and pin (the power drawn from the bus), and vouta and voutb,
// the output over the first and the second half of the measured periods. The
// modelling choices are written into the netlist's own comment header and
// explained in spicenetlist.cpp.

#include "designcheck.h"
#include "designengine.h"
#include "flybackwaveforms.h"

#include <optional>
#include <string>
#include <string_view>

namespace norix {

// The operating point the netlist drives the stage at.
struct SpiceOperatingPoint {
    double mainsVoltage = 0;      // V AC
    double busVoltage = 0;        // V, the valley of the bus at that mains voltage
    double onTime = 0;            // s, per switching period
    double period = 0;            // s
    bool continuous = false;      // the mode the stage runs in at that bus voltage
    double runTime = 0;           // s, the transient's length
    double measuredFrom = 0;      // s, the measurements cover measuredFrom..runTime
    double loadResistance = 0;    // ohm, Vout^2 / Pout; 0 for the constant-power sink
    double outputCapacitance = 0; // F, C7 + C8
};

// What the design review expects the netlist's run to measure.
struct SpiceExpectation {
    FlybackWaveforms waveforms; // at the netlist's bus voltage
    double drainPeak = 0;       // V
    double clampPower = 0;      // W, in Rx or in D4
    double clampStart = 0;      // V, where C10 starts above the bus (0: a Zener clamp)
};

struct SpiceNetlist {
    std::string text;  // the netlist, empty on error
    std::string error; // why no netlist could be written, one sentence
    SpiceOperatingPoint point;
    std::optional<SpiceExpectation> expected; // none where the review has no estimate
    bool ok() const { return error.empty(); }
};

// A text of the project (its file name, its texts, a list entry) as it may
// stand in a comment line of the netlist: every control character, the line
// breaks above all, becomes a blank. A line break would end the comment, and
// ngspice runs whatever follows, ".control" and "shell" lines included.
std::string SpiceCommentText(std::string_view text);

// What the output draws: the nominal load Vout^2 / Pout, or the design's
// whole input power Pout / Effi at the output (a constant-power sink), which
// stands for the losses the netlist does not model (core, copper, the
// device's switching) so that the primary carries the current the design
// assumes.
enum class SpiceLoad { Nominal, InputPower };

struct SpiceOptions {
    std::optional<double> mainsVoltage; // V AC; VoltMin when absent
    // Switching periods to simulate; none runs three output-filter time
    // constants (at least 2 ms). The capacitors start charged, so a few
    // hundred periods settle the clamp and the currents.
    std::optional<int> periods;
    SpiceLoad load = SpiceLoad::Nominal;
    FittedParts fitted; // C10, Rx and D4 in place of the listed ones
};

// The netlist of the design the engine last computed. `designName` heads the
// netlist. Refused with an error text: a design that has not run, a mains
// voltage outside 1..300 V, or one at which the bulk capacitor cannot hold
// the bus up. The header gives what the design review expects the run to
// measure at this bus voltage.
SpiceNetlist WriteSpiceNetlist(const std::string& designName, const DesignSpec& spec,
                               const DesignEngine& engine, const SpiceOptions& options);

// Where the output of a run into the nominal load settles, from its
// measurements vout, vouta and voutb. The stage delivers the same energy
// every period; the load takes vout^2 / R of it and the filter capacitors
// store C vout dv/dt, dv/dt from vouta to voutb, a half of the measured
// periods apart. The output settles where the load takes it all:
// sqrt(vout^2 + R C vout dv/dt). A run of a few milliseconds thus checks the
// output a long run would settle at; into the constant-power sink the output
// has no such point, and vout is returned.
double SettledOutputVoltage(const SpiceNetlist& netlist, double vout, double vouta, double voutb);

// At a mains voltage (V AC; VoltMin when absent), with the other options as
// they stand.
SpiceNetlist WriteSpiceNetlist(const std::string& designName, const DesignSpec& spec,
                               const DesignEngine& engine,
                               std::optional<double> mainsVoltage = std::nullopt);

} // namespace norix
