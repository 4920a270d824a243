#pragma once
// The number locale of the input pages: the decimal point and group
// separator of the user's system settings. MainWindow takes the locale as a
// constructor argument, so tests run the pages in "." and in ",".

#include "numbers.h"

class QLocale;

namespace norix {

// A separator the engine's one-character form cannot hold (a narrow blank,
// an Arabic decimal sign) becomes a blank as group separator, or "." as
// decimal point.
NumberLocale NumberLocaleFrom(const QLocale& locale);

NumberLocale SystemNumberLocale();

} // namespace norix
