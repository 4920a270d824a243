#include "projectrecord.h"

#include "checkedmath.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace norix {

SlotValue SlotValue::text(std::string text) {
    SlotValue value;
    value.m_value = std::move(text);
    return value;
}

SlotValue SlotValue::boolean(bool flag) {
    SlotValue value;
    value.m_value = flag;
    return value;
}

SlotValue SlotValue::integer(std::int16_t number) {
    SlotValue value;
    value.m_value = number;
    return value;
}

SlotValue SlotValue::number(double number, std::string literal) {
    SlotValue value;
    value.m_value = ReadNumber{number, std::move(literal)};
    return value;
}

SlotKind SlotValue::kind() const {
    return static_cast<SlotKind>(m_value.index());
}

const std::string& SlotValue::textValue() const {
    assert(kind() == SlotKind::Text);
    return std::get<std::string>(m_value);
}

bool SlotValue::booleanValue() const {
    assert(kind() == SlotKind::Boolean);
    return std::get<bool>(m_value);
}

std::int16_t SlotValue::integerValue() const {
    assert(kind() == SlotKind::Integer);
    return std::get<std::int16_t>(m_value);
}

double SlotValue::numberValue() const {
    assert(kind() == SlotKind::Number);
    return std::get<ReadNumber>(m_value).value;
}

const std::string& SlotValue::numberLiteral() const {
    assert(kind() == SlotKind::Number);
    return std::get<ReadNumber>(m_value).literal;
}

const SlotValue& ProjectRecord::slot(int number) const {
    static const SlotValue empty;
    assert(number >= 1 && number <= SlotCount);
    if (number < 1 || number > SlotCount)
        return empty;
    return m_slots[static_cast<std::size_t>(number - 1)];
}

void ProjectRecord::set(int number, SlotValue value) {
    assert(number >= 1 && number <= SlotCount);
    if (number < 1 || number > SlotCount)
        return;
    m_slots[static_cast<std::size_t>(number - 1)] = std::move(value);
}

std::string SlotToText(const SlotValue& value, const NumberLocale& locale) {
    switch (value.kind()) {
    case SlotKind::Empty:
        return {};
    case SlotKind::Text:
        return value.textValue();
    case SlotKind::Boolean:
        return value.booleanValue() ? "True" : "False";
    case SlotKind::Integer:
        return std::to_string(value.integerValue());
    case SlotKind::Number:
        if (!std::isfinite(value.numberValue()))
            return value.numberLiteral();
        return FormatGeneral(value.numberValue(), locale);
    }
    return {};
}

std::optional<bool> SlotToBoolean(const SlotValue& value, const NumberLocale& locale) {
    switch (value.kind()) {
    case SlotKind::Empty:
        return false;
    case SlotKind::Boolean:
        return value.booleanValue();
    case SlotKind::Integer:
        return value.integerValue() != 0;
    case SlotKind::Number:
        return value.numberValue() != 0.0;
    case SlotKind::Text:
        if (const auto number = TryToNumber(value.textValue(), locale))
            return *number != 0.0;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> SlotToPosition(const SlotValue& value, const NumberLocale& locale) {
    std::optional<double> number;
    switch (value.kind()) {
    case SlotKind::Empty:
        return 0;
    case SlotKind::Integer:
        return value.integerValue();
    case SlotKind::Boolean:
        return std::nullopt;
    case SlotKind::Number:
        number = value.numberValue();
        break;
    case SlotKind::Text:
        number = TryToNumber(value.textValue(), locale);
        break;
    }
    if (!number)
        return std::nullopt;
    try {
        return RoundInt16(*number);
    } catch (const StepFailed&) {
        return std::nullopt;
    }
}

bool SlotEqualsZeroText(const SlotValue& value) {
    switch (value.kind()) {
    case SlotKind::Text:
        return value.textValue() == "0";
    case SlotKind::Integer:
        return value.integerValue() == 0;
    case SlotKind::Number:
        return value.numberValue() == 0.0;
    case SlotKind::Empty:
    case SlotKind::Boolean:
        return false;
    }
    return false;
}

} // namespace norix
