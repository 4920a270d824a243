#pragma once
// The input fields of the input pages in one table. Each row says all there
// is to know about one box: its name, the DesignSpec text it holds, the line
// of the project file that keeps it, what New and the fresh start do to it,
// when Continue needs it filled, its label caption, key class, the range it
// checks when it is left with its message, the message of Continue's
// whole-specification check, the hint, and whether typing in it marks the
// project modified. The texts are the program's own
// and stand exactly as the user sees them, doubled blanks and "!!!!"
// included. The boxes, the check of Continue, the project file, the printed
// report and norix-cli all read them from here.

#include "designrecords.h"

#include <span>
#include <string>
#include <string_view>

namespace norix {

// Whole-number boxes take the digits 0 to 9, decimal boxes also "." and ",";
// both take Backspace. Any takes every character. Continue repairs the
// decimal separator of every decimal box.
enum class KeyClass { Whole, Decimal, Any };

enum class LeavingCheck {
    None,        // no check
    Range,       // lower to upper, inclusive
    DeviceRange, // lower to the device's power limit (100 W, or 50 W for a Norix50)
    Positive,    // above 0, no upper bound
};

// When a save writes the box's text into its line of the project file.
enum class Stored {
    Never, // the file has no line for it
    Always,
    ForcedCore,          // with a forced core only; the suggested core keeps its own marks there
    SecondaryRegulation, // under secondary regulation only; primary writes the empty text
};

// What New and the fresh start of the main window (each entry from the
// start-up screen) do to the box. The boxes that neither empties keep what
// they hold, a box never filled its laid-out single blank.
enum class Reset {
    Kept,
    New,              // New empties it
    NewAfterChoices,  // New empties it once the choices are back to their defaults
    NewAndFreshStart, // both empty it
};

// When Continue refuses the box empty.
enum class Required {
    Never,
    Always,
    DesignedTransformer, // the program designs the transformer
    GivenTransformer,    // the user gives the transformer's data
    ForcedCore,          // a designed transformer on a forced core
    SecondaryRegulation,
    SoftStart, // secondary regulation on a circuit variant with soft start (4 to 7)
};

// Whether typing in the box marks the project modified.
enum class Marks {
    Always,
    UnlessRefilled, // not while the program itself refills the box
    Never,
};

struct FieldDefinition {
    const char* name;              // objectName of the box, "TxtVoltMin"
    std::string DesignSpec::*text; // the text of the specification it holds
    int slot;                      // its line of the project file, 0 when none
    Stored stored;
    Reset reset;
    Required required;
    const char* label; // caption of its label
    KeyClass keys;
    LeavingCheck check;
    double lower;
    double upper;
    const char* message;      // refusal when the box is left out of range
    const char* checkMessage; // refusal of Continue's check ("" when it checks no range)
    const char* hint;
    // The two that few boxes differ in, last so that a row may leave them out.
    Marks marks = Marks::Always;
    bool leavingEmptiesHint = false; // leaving a box without a range empties the hint box
};

// Every field, in the order of the input pages.
std::span<const FieldDefinition> FieldDefinitions();

// The definition of the field `name` ("TxtVoltMin"); a name outside the
// table is a bug.
const FieldDefinition& FieldDefinitionFor(std::string_view name);

// The definition of the field whose box holds `text` (&DesignSpec::Areaequ);
// a text that no box holds (the list texts DeviceText, CoreText) is a bug.
const FieldDefinition& FieldDefinitionFor(std::string DesignSpec::*text);

} // namespace norix
