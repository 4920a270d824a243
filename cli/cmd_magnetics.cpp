// norix-cli transformer and losses: open a project, run the design and print
// the transformer construction sheet or the loss budget (or one JSON
// document). The tables are the sheet's own rows, as the window and the
// printed pages show them.

#include "cli.h"
#include "commandline.h"
#include "designrun.h"
#include "losses.h"
#include "transformer.h"
#include "usertexts.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace norix::cli {

namespace {

// Makes two passes over the sheet: the first finds the widest caption across every section, the
// second prints, so the values line up from one section to the next.
void printSheet(std::ostream& out, const std::string& title,
                const std::vector<SheetSection>& sheet) {
    std::size_t width = 0;
    for (const SheetSection& section : sheet)
        for (const SheetRow& row : section.rows)
            width = std::max(width, row.caption.size());
    out << texts::TransformerConstructionHeading << title << '\n';
    for (const SheetSection& section : sheet) {
        out << '\n' << section.title << '\n';
        // Pads each caption to the common width plus two blanks. With a widest caption of 9, one
        // of 4 gets 9 + 2 - 4 = 7 blanks and the widest gets 2. The unsigned subtraction cannot
        // wrap, because width is the maximum over these same rows.
        for (const SheetRow& row : section.rows)
            out << "  " << row.caption << std::string(width + 2 - row.caption.size(), ' ')
                << row.value << '\n';
    }
}

// Takes the value as a double, so whatever goes through here is written as one. Counts, flags and
// texts call json.value directly and keep the overload of their own type. An object must be open
// in the writer.
void numbers(JsonWriter& json, const char* name, double value) {
    json.key(name);
    json.value(value);
}

// Writes a whole object as a value, so the caller has to write the key just before. The rms and
// peak figures are worked out by the current itself at this point, the other three are its fields.
void writeCurrent(JsonWriter& json, const WindingCurrent& current) {
    json.beginObject();
    numbers(json, "start", current.start);
    numbers(json, "end", current.end);
    numbers(json, "share", current.share);
    numbers(json, "rms", current.rms());
    numbers(json, "peak", current.peak());
    json.endObject();
}

// Writes one document whose keys and nesting are what scripts read. Every beginObject and
// beginArray needs its matching end in the same order, and a key must stand before each value
// inside an object, but not inside an array.
void printTransformerJson(std::ostream& out, const std::string& title,
                          const TransformerConstruction& t) {
    JsonWriter json(out);
    json.beginObject();
    json.key("file");
    json.value(title);
    json.key("core");
    json.value(t.coreName);
    // Written as a flag of its own beside the name. The figures further down are written whichever
    // way it stands, so a reader of the JSON has to look at it.
    json.key("hasCore");
    json.value(t.hasCore);
    json.key("grade");
    json.value(t.grade);
    numbers(json, "ae", t.ae);
    json.key("turns");
    json.beginObject();
    json.key("np");
    json.value(t.np);
    json.key("ns");
    json.value(t.ns);
    json.key("naux");
    json.value(t.naux);
    // The design's turns go out as doubles and may carry a fraction, beside the np, ns and naux of
    // the construction above.
    numbers(json, "designNp", t.designNp);
    numbers(json, "designNs", t.designNs);
    numbers(json, "designNaux", t.designNaux);
    json.endObject();
    numbers(json, "vor", t.vor);
    numbers(json, "designVor", t.designVor);
    numbers(json, "dmax", t.dmax);
    numbers(json, "designDmax", t.designDmax);
    numbers(json, "peakFlux", t.peakFlux);
    numbers(json, "designFlux", t.designFlux);
    numbers(json, "fluxSwing", t.fluxSwing);
    numbers(json, "lp", t.lp);
    numbers(json, "al", t.al);
    numbers(json, "alTolerance", t.alTolerance);
    numbers(json, "gap", t.gap);
    numbers(json, "spacer", t.spacer);
    numbers(json, "skinDepth", t.skinDepth);
    json.key("windings");
    json.beginArray();
    for (const Winding& w : t.windings) {
        json.beginObject();
        json.key("name");
        json.value(w.name);
        json.key("turns");
        json.value(w.turns);
        json.key("current");
        writeCurrent(json, w.current);
        json.key("wire");
        // The wire appears twice: here as its ready text, then below as separate diameters, strand
        // count and flags, so a script need not parse the text.
        json.value(w.wire.text());
        numbers(json, "strandDiameter", w.wire.copper);
        numbers(json, "overallDiameter", w.wire.overall);
        json.key("strands");
        json.value(w.wire.strands);
        json.key("litz");
        json.value(w.wire.litz);
        json.key("tripleInsulated");
        json.value(w.wire.tripleInsulated);
        numbers(json, "currentDensity", w.currentDensity);
        json.key("turnsPerLayer");
        json.value(w.turnsPerLayer);
        json.key("layers");
        json.value(w.layers);
        numbers(json, "height", w.height);
        numbers(json, "turnLength", w.turnLength);
        numbers(json, "dcResistance", w.dcResistance);
        numbers(json, "acFactor", w.acFactor);
        numbers(json, "dcLoss", w.dcLoss);
        numbers(json, "copperLoss", w.copperLoss);
        json.endObject();
    }
    json.endArray();
    // The stack is a list apart from the windings, in the order of t.stack. With no items it still
    // gives the key with an empty array.
    json.key("stack");
    json.beginArray();
    for (const StackItem& item : t.stack) {
        json.beginObject();
        json.key("label");
        json.value(item.label);
        json.key("winding");
        json.value(item.winding);
        json.key("layers");
        json.value(item.layers);
        numbers(json, "bottom", item.bottom);
        numbers(json, "height", item.height);
        numbers(json, "margin", item.margin);
        json.endObject();
    }
    json.endArray();
    json.key("insulation");
    json.beginObject();
    json.key("option");
    // A two-way choice: every option other than MarginTape is written as "triple-insulated", so a
    // further InsulationOption would need its own case here.
    json.value(t.insulation.option == InsulationOption::MarginTape ? "margin-tape"
                                                                   : "triple-insulated");
    numbers(json, "workingVoltage", t.insulation.workingVoltage);
    numbers(json, "requiredCreepage", t.insulation.requiredCreepage);
    numbers(json, "creepage", t.insulation.creepage);
    numbers(json, "margin", t.insulation.margin);
    json.key("tapeLayers");
    json.value(t.insulation.tapeLayers);
    json.key("text");
    json.value(t.insulation.text);
    json.endObject();
    numbers(json, "stackHeight", t.stackHeight);
    // The fit is only reported: a construction that does not fit is still written in full.
    json.key("fits");
    json.value(t.fits);
    numbers(json, "copperFill", t.copperFill);
    numbers(json, "fillLimit", t.fillLimit);
    numbers(json, "copperLoss", t.copperLoss);
    numbers(json, "coreLoss", t.coreLoss);
    numbers(json, "totalLoss", t.totalLoss);
    numbers(json, "temperatureRise", t.temperatureRise);
    numbers(json, "ambient", t.ambient);
    json.key("windingOrder");
    json.value(t.windingOrder);
    numbers(json, "leakage", t.leakage);
    numbers(json, "designLeakage", t.designLeakage);
    json.key("notes");
    json.beginArray();
    for (const std::string& note : t.notes)
        json.value(note);
    json.endArray();
    json.endObject();
}

// The rows arrive as finished texts, so only their lengths matter here. The name and low columns
// are measured first; the last column needs no width, as nothing follows it.
void printBudget(std::ostream& out, const std::string& title, const LossBudget& budget) {
    const std::vector<BudgetRow> rows = LossBudgetRows(budget);
    std::size_t name = 0, low = 0;
    for (const BudgetRow& row : rows) {
        name = std::max(name, row.name.size());
        low = std::max(low, row.low.size());
    }
    out << texts::LossBudgetHeading << title << "\n\n";
    const std::string lowest = texts::LowestMainsColumn;
    // The sum is compared before subtracting, since the sizes are unsigned and a heading longer
    // than the column would wrap. With low at 6 and a heading of 12 letters, 8 is not above 12 and
    // the gap is 2 blanks; with low at 20 it is 22 - 12 = 10.
    out << std::string(name + 2, ' ') << lowest
        << std::string(low + 2 > lowest.size() ? low + 2 - lowest.size() : 2, ' ')
        << texts::HighestMainsColumn << '\n';
    // The low column has a floor of 14 characters. When its widest text is 6, a text of 6 gets 14
    // - 6 = 8 blanks; when the widest is 20, the column is 22 and that text gets 2.
    for (const BudgetRow& row : rows)
        out << row.name << std::string(name + 2 - row.name.size(), ' ') << row.low
            << std::string(std::max<std::size_t>(low + 2, 14) - row.low.size(), ' ') << row.high
            << '\n';
    out << '\n' << budget.message << '\n';
    for (const std::string& note : budget.notes)
        out << note << '\n';
}

// Serves both ends of the mains range, so "lowest" and "highest" carry the same keys. A field
// added here appears in both, and the caller writes the key first.
void writeColumn(JsonWriter& json, const LossColumn& column) {
    json.beginObject();
    numbers(json, "mains", column.mains);
    numbers(json, "bus", column.bus);
    numbers(json, "inputPower", column.inputPower);
    numbers(json, "outputPower", column.outputPower);
    numbers(json, "losses", column.losses);
    numbers(json, "efficiency", column.efficiency);
    numbers(json, "junction", column.junction);
    numbers(json, "clampVoltage", column.clampVoltage);
    json.key("continuous");
    json.value(column.continuous);
    json.endObject();
}

// Takes the numbers from the budget itself, not the texts of LossBudgetRows that the printed table
// uses.
void printBudgetJson(std::ostream& out, const std::string& title, const LossBudget& budget) {
    JsonWriter json(out);
    json.beginObject();
    json.key("file");
    json.value(title);
    json.key("lowest");
    writeColumn(json, budget.low);
    json.key("highest");
    writeColumn(json, budget.high);
    json.key("items");
    json.beginArray();
    // Inside an item "lowest" and "highest" are plain numbers, while the same keys at the top of
    // the document hold whole objects.
    for (const LossItem& item : budget.items) {
        json.beginObject();
        json.key("id");
        json.value(item.id);
        json.key("name");
        json.value(item.name);
        numbers(json, "lowest", item.low);
        numbers(json, "highest", item.high);
        json.endObject();
    }
    json.endArray();
    numbers(json, "typedEfficiency", budget.typedEfficiency);
    json.key("efficiencyWarning");
    json.value(budget.efficiencyWarning);
    json.key("message");
    json.value(budget.message);
    json.key("notes");
    json.beginArray();
    for (const std::string& note : budget.notes)
        json.value(note);
    json.endArray();
    json.endObject();
}

} // namespace

int RunTransformer(const Arguments& args) {
    bool json = false;
    CommandLine line("transformer", CommandLine::Operands::OneFile,
                     "transformer needs a project file (FILE.sro)");
    // Has to be registered before line.read, which fills json from the arguments.
    line.flag("--json", json);
    // A value here means the command is already finished, and it is the exit code to return. Only
    // after this point are the locale and the file used.
    if (const auto done = line.read(args))
        return *done;
    DesignSession run(line.locale());
    // The construction is built from the spec and engine of this session, so a project that did
    // not open or run ends here with its code.
    if (const int code = OpenAndRunProject(line.file(), run); code != ExitOk)
        return code;
    const TransformerConstruction t = BuildTransformer(run.spec(), run.engine());
    // The text is built in memory and sent in one go, so an exception while it is being made
    // leaves nothing half written on the standard output.
    std::ostringstream out;
    if (json)
        printTransformerJson(out, run.title(), t);
    else
        printSheet(out, run.title(), TransformerSheet(t));
    std::cout << out.str();
    return ExitOk;
}

// Follows the same path as RunTransformer, with one step more before printing.
int RunLosses(const Arguments& args) {
    bool json = false;
    CommandLine line("losses", CommandLine::Operands::OneFile,
                     "losses needs a project file (FILE.sro)");
    line.flag("--json", json);
    if (const auto done = line.read(args))
        return *done;
    DesignSession run(line.locale());
    if (const int code = OpenAndRunProject(line.file(), run); code != ExitOk)
        return code;
    // The budget takes the construction as an input, so it comes first. It is built by the same
    // call as in RunTransformer, so both commands work from the same construction for a given
    // project.
    const TransformerConstruction t = BuildTransformer(run.spec(), run.engine());
    const LossBudget budget = BuildLossBudget(run.spec(), run.engine(), t);
    std::ostringstream out;
    if (json)
        printBudgetJson(out, run.title(), budget);
    else
        printBudget(out, run.title(), budget);
    std::cout << out.str();
    return ExitOk;
}

} // namespace norix::cli
