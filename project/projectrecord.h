#pragma once
// The record of a project file: 50 numbered slots, one line of the file each.
//
// A slot is empty, a text, a Boolean or a 16-bit integer. A file edited by
// hand may also hold a number that is not a whole 16-bit value ("0.8",
// "70000", "007"); such a slot keeps the number together with the characters
// it was read from, so that a later save writes it back exactly as it was.
//
// The record is never cleared while the program runs: a save refreshes the
// slots it owns and leaves the others, an open overwrites the slots it reads.

#include "numbers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace norix {

enum class SlotKind { Empty, Text, Boolean, Integer, Number };

class SlotValue {
public:
    SlotValue() = default;
    static SlotValue text(std::string text);
    static SlotValue boolean(bool value);
    static SlotValue integer(std::int16_t value);
    // `literal` is the item as it stood in the file, without blanks around it.
    static SlotValue number(double value, std::string literal);

    SlotKind kind() const;
    bool isEmpty() const { return kind() == SlotKind::Empty; }

    // The held value of each kind; a call for another kind is a bug.
    const std::string& textValue() const;
    bool booleanValue() const;
    std::int16_t integerValue() const;
    double numberValue() const;
    const std::string& numberLiteral() const;

    bool operator==(const SlotValue&) const = default;

private:
    struct ReadNumber {
        double value = 0;
        std::string literal;
        bool operator==(const ReadNumber&) const = default;
    };
    std::variant<std::monostate, std::string, bool, std::int16_t, ReadNumber> m_value;
};

class ProjectRecord {
public:
    static constexpr int SlotCount = 50;

    // Slots are numbered 1 to 50, as the lines of the file. A number outside
    // that range is a bug: reading gives an empty slot, writing is ignored.
    const SlotValue& slot(int number) const;
    void set(int number, SlotValue value);

    bool operator==(const ProjectRecord&) const = default;

private:
    std::array<SlotValue, SlotCount> m_slots;
};

// Conversions used when a slot is put back into a control. The locale is the
// user's: a numeric text is read with it, a read number is written with it.

// Always succeeds: empty gives "", the integer 0 gives "0", a Boolean gives
// "True" or "False", a read number its general form.
std::string SlotToText(const SlotValue& value, const NumberLocale& locale);

// Empty is false; a number or a numeric text is true unless zero; any other
// text cannot be converted (nullopt: the control stays as it was).
std::optional<bool> SlotToBoolean(const SlotValue& value, const NumberLocale& locale);

// A whole position: empty gives 0 (the first entry), an integer itself, a
// read number or a numeric text rounded to the nearest whole number (halves
// to even). A Boolean, a non-numeric text or a value beyond 16 bits cannot
// be converted. Whether the position exists in a list is the caller's check.
std::optional<int> SlotToPosition(const SlotValue& value, const NumberLocale& locale);

// The comparison of the core slot with the text "0": true for the text "0"
// exactly and for a number of value zero (a hand-edited unquoted 0).
bool SlotEqualsZeroText(const SlotValue& value);

} // namespace norix
