#pragma once
// The loop compensation computation of the stability page: the power-stage
// model, the choice of the compensation components for the circuit
// variant's topology, and the two sweeps (nominal and minimum power) with
// their cut frequencies and phase margins.
//
// Failures: the input pages guarantee positive inputs, but a project can
// still reach here without them (no transformer turns, an unreadable text).
// Then every value that depends on the missing input is left out: its box
// text is "" (never "nan" or "inf"), its CompensationResult field keeps what
// it held, a sweep that cannot run has no points and no crossover, and
// `problems` names each missing or unusable input once. Nothing throws.

#include "designrecords.h"
#include "loopmodel.h"
#include "numbers.h"
#include "stabilityinputs.h"
#include "standardvalues.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norix {

// Texts of the page's three "New" fields; "" or a single blank is not filled.
// TxtCompeNc5 always feeds C5 (nF). TxtCompeNc6 feeds C6 (nF), or Cx (nF) in
// variants 4..7. TxtCompeNr3 feeds R3 (kohm), or R6 in variants 4..7, where
// the typed value is taken as ohms, as the R6 box and the component list show
// R6, whatever the field's caption says.
struct NewEntries {
    std::string Nc5, Nc6, Nr3;
};

// The page's check of a filled New field, in its order: the text must read as
// a number ("Input  not allowed !!!!"), write back as typed ("Please use the
// decimal separator ..."), and lie in 0 < value <= 99999 ("Value  out of range
// !!!!"). Returns the message, or none for an acceptable or empty field.
std::optional<std::string> CheckNewEntry(std::string_view text, const NumberLocale& locale);

// The result boxes' texts, named as the boxes without their "TxtCompe".
struct CompensationTexts {
    std::string Rout;     // ohm, load resistance at nominal power
    std::string C5, C6;   // nF
    std::string R3;       // kohm
    std::string C7c8;     // mF, total output capacitance
    std::string Fo, Mf;   // Hz and degrees at nominal power
    std::string fom, Mfm; // Hz and degrees at minimum power
    std::string R6;       // ohm
    std::string R7;       // kohm
    std::string Cx;       // nF
    std::string Gain;     // optocoupler gain
    std::string Rs;       // ohm
};

struct CompensationBox {
    std::string_view objectName; // "TxtCompeRout", ...
    std::string_view caption;    // its label on the page
    std::string CompensationTexts::*text;
};

// The fourteen result boxes in the page's order from the top.
const std::array<CompensationBox, 14>& CompensationBoxes();

struct CompensationOutcome {
    CompensationTexts texts;
    SweepPass nominal;                 // pass 1, "@ PwMax"
    SweepPass minimum;                 // pass 2, "@ PwMin": same components, fixed ESR zero
    std::vector<std::string> problems; // empty when everything was computed
};

// One computation of the page ("New Compute" runs it again). Writes into
// `result` only the fields the variant's topology sets, in their stored units
// (C5, C6 in F; R7 in kohm; Cx in nF; the rest in ohm); the others keep what
// they held, such as the design engine's ESR values in R7 and R8 under
// primary regulation.
CompensationOutcome CompeCompute(const StabilityInputs& inputs, const NewEntries& entries,
                                 const NumberLocale& locale, CompensationResult& result);

} // namespace norix
