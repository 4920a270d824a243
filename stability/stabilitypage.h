#pragma once
// What the stability page shows for a circuit variant: its frame caption,
// the rows of the result table it shows, and the captions of the three New
// fields. The window, the command-line tool and the printout read them here.

#include "stabilityinputs.h"

#include <string_view>

namespace norix {

// "Stability Computation - Primary Regulation" or "... - Secondary Regulation".
std::string_view StabilityFrameCaption(Regulation regulation);

// Whether the row of result box `objectName` ("TxtCompeR6", ...) is shown:
// the nine rows Rout .. Mfm always; R6, R7 and Cx in variants 4..7; the
// optocoupler gain in 4..11; Rs in 8..11.
bool CompensationRowShown(std::string_view objectName, int circuitVariant);

enum class NewField { Nc5, Nc6, Nr3 };

// The labels of the New fields. In variants 4..7 two of them name what they
// feed there: "New Cx (nF):" and "New R6 (ohm):" (R6 is in ohms, as its
// result box "R6 Value (ohm):" says).
std::string_view NewFieldCaption(NewField field, int circuitVariant);

// objectName of a New field: "TxtCompeNc5", "TxtCompeNc6", "TxtCompeNr3".
std::string_view NewFieldName(NewField field);

} // namespace norix
