#pragma once
// The input fields of the input pages in one table: label caption, key
// class, the range a field checks when it is left with its message, the
// message of Continue's whole-specification check, and the hint. The texts
// are the program's own and stand exactly as the user sees them, doubled
// blanks and "!!!!" included. The boxes, the check of Continue and norix-cli
// all read them from here.

#include <span>
#include <string_view>

namespace norix {

// Whole-number boxes take the digits 0 to 9, decimal boxes also "." and ",";
// both take Backspace. Any takes every character.
enum class KeyClass { Whole, Decimal, Any };

enum class LeavingCheck {
    None,        // no check
    Range,       // lower to upper, inclusive
    DeviceRange, // lower to the device's power limit (100 W, or 50 W for a Norix50)
    Positive,    // above 0, no upper bound
};

struct FieldDefinition {
    const char* name;  // objectName of the box, "TxtVoltMin"
    const char* label; // caption of its label
    KeyClass keys;
    LeavingCheck check;
    double lower;
    double upper;
    const char* message;      // refusal when the box is left out of range
    const char* checkMessage; // refusal of Continue's check ("" when it checks no range)
    const char* hint;
};

// Every field, in the order of the input pages.
std::span<const FieldDefinition> FieldDefinitions();

// The definition of the field `name` ("TxtVoltMin"); a name outside the
// table is a bug.
const FieldDefinition& FieldDefinitionFor(std::string_view name);

} // namespace norix
