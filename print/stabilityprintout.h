#pragma once
// The printed stability page: the logo, in a report run the page number
// line, the heading, the gain and the phase Bode plot, and the cut
// frequencies and phase margins at both powers. The stability window's
// Print and the report's stability step both print it here, so the two
// pages are the same.

#include "compensation.h"
#include "numbers.h"
#include "pageprinter.h"

#include <optional>
#include <string>

namespace norix {

struct StabilityPageData {
    Regulation regulation = Regulation::Primary; // the heading's caption
    std::string projectTitle;                    // as the captions show it
    // The computation on view: its plots and its four texts.
    CompensationOutcome outcome;
    NumberLocale locale = NumberLocale::point();
    PrintPicture logo; // a null picture leaves its place empty
    // In a report run, the report's running page number, printed as the
    // page number line; the caller advances its counter.
    std::optional<int> pageNumber;
};

// The Bode plots are drawn at the size they have on the stability page of a
// 1280 by 1024 screen and printed at 1.5 times that, less where the paper
// has less room, so the page is the same from any screen.
inline constexpr double StabilityPlotWidthTwips = 13800;
inline constexpr double StabilityPlotHeightTwips = 6400;

// Prints the page on `printer` and ends it as a document of its own. The
// orientation is the caller's (the report sets portrait first).
void PrintStabilityPage(PagePrinter& printer, const StabilityPageData& page);

} // namespace norix
