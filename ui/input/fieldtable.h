#pragma once
// The input fields of the input pages in one table: label caption, key
// class, the range checked on leaving with its message, and the hint. The
// texts are the program's own and stand exactly as the user sees them,
// doubled blanks and "!!!!" included.

#include "inputfield.h"

#include <functional>
#include <string_view>

class QWidget;

namespace norix {

enum class LeavingCheck {
    None,        // no check
    Range,       // lower to upper, inclusive
    DeviceRange, // lower to the device's power limit (100 W, or 50 W for a Norix50)
    Positive,    // above 0, no upper bound
};

struct FieldDefinition {
    const char* name;
    const char* label;
    KeyClass keys;
    LeavingCheck check;
    double lower;
    double upper;
    const char* message;
    const char* hint;
};

// The definition of the field `name` ("TxtVoltMin"); a name outside the
// table is a bug.
const FieldDefinition& FieldDefinitionFor(std::string_view name);

// The box of `name`, set up from its definition; `deviceMaxPower` gives the
// upper bound of a DeviceRange field at the moment of the check.
InputField* MakeInputField(QWidget* parent, std::string_view name, FieldContext& context,
                           const std::function<double()>& deviceMaxPower = {});

} // namespace norix
