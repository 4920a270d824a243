#include "inputlocale.h"

#include <QLocale>

namespace norix {

namespace {

std::optional<char> asciiSeparator(const QString& separator) {
    if (separator.size() != 1 || separator.at(0).unicode() > 0x7f)
        return std::nullopt;
    return static_cast<char>(separator.at(0).unicode());
}

} // namespace

NumberLocale NumberLocaleFrom(const QLocale& locale) {
    NumberLocale result;
    result.decimal = asciiSeparator(locale.decimalPoint()).value_or('.');
    result.group = asciiSeparator(locale.groupSeparator()).value_or(' ');
    if (result.group == result.decimal)
        result.group = result.decimal == '.' ? ',' : '.';
    return result;
}

NumberLocale SystemNumberLocale() {
    return NumberLocaleFrom(QLocale::system());
}

} // namespace norix
