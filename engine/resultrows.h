#pragma once
// The rows of the two numeric result pages in one table: the quantity's
// name (the boxes are "TxtFraOutput" + name, their labels "LblFraOutput" +
// name), the label caption, the DesignResult text it shows, the page and
// column, and the rule that shows or hides it. The result pages, norix-cli
// and the printed report read their captions and rules from here.

#include "designrecords.h"

#include <span>
#include <string>
#include <string_view>

namespace norix {

enum class ResultPage { Outputs, Transformer };

// Where a row stands on its page.
enum class RowPlace {
    Heading, // above both columns (the operation mode)
    Left,
    Right,
};

// When a row is shown, as the design run decided it in ResultView.
enum class RowRule {
    Always,
    LpAndRatio, // a designed transformer
    Vor,        // a given transformer
    Rcd,        // the RCD clamp's snubber rows
    Vz,         // the Zener clamp
};

struct ResultRow {
    const char* name;
    const char* caption;
    std::string DesignResult::*text;
    ResultPage page;
    RowPlace place;
    RowRule rule;
};

// Every row, page by page, each page in its order from the top, the left
// column before the right one.
std::span<const ResultRow> ResultRows();

// The row of `name` ("Vmin"); a name outside the table is a bug.
const ResultRow& ResultRowFor(std::string_view name);

bool RowShown(const ResultRow& row, const ResultView& view);

} // namespace norix
