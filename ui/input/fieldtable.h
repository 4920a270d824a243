#pragma once
// The input boxes made from the table of input fields (engine/inputfields.h).

#include "inputfield.h"
#include "inputfields.h"

#include <functional>
#include <string_view>

class QWidget;

namespace norix {

// The box of `name`, set up from its definition; `deviceMaxPower` gives the
// upper bound of a DeviceRange field at the moment of the check.
InputField* MakeInputField(QWidget* parent, std::string_view name, FieldContext& context,
                           const std::function<double()>& deviceMaxPower = {});

} // namespace norix
