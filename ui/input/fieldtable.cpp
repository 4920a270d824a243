#include "fieldtable.h"

#include "catalogue.h"

namespace norix {

using Check = LeavingCheck;

InputField* MakeInputField(QWidget* parent, std::string_view name, FieldContext& context,
                           const std::function<double()>& deviceMaxPower) {
    const FieldDefinition& field = FieldDefinitionFor(name);
    auto* box = new InputField(parent, QString::fromLatin1(field.name), field.keys, context);
    box->setHint(QString::fromLatin1(field.hint));
    const QString message = QString::fromLatin1(field.message);
    switch (field.check) {
    case Check::None:
        break;
    case Check::Range:
        box->setRange(field.lower, field.upper, message);
        break;
    case Check::DeviceRange: {
        std::function<double()> upper = deviceMaxPower;
        if (!upper)
            upper = [] { return DeviceMaxPower({}); };
        box->setRange(field.lower, std::move(upper), message);
        break;
    }
    case Check::Positive:
        box->setPositiveRange(message);
        break;
    }
    box->setMarks(field.marks);
    box->setLeavingEmptiesHint(field.leavingEmptiesHint);
    return box;
}

} // namespace norix
