// norix-cli compensate: the design run of "compute", then the loop
// compensation of the stability page, printed as the page shows it.

#include "cli.h"
#include "compensation.h"
#include "compensation_json.h"
#include "designrun.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace norix::cli {

namespace {

struct NewOption {
    std::string_view option;       // --new-c5 ...
    std::string NewEntries::*text; // the New field it fills
};

constexpr NewOption NewOptions[] = {
    {"--new-c5", &NewEntries::Nc5},
    {"--new-c6", &NewEntries::Nc6},
    {"--new-r3", &NewEntries::Nr3},
};

// The page's captions of the New fields; in variants 4..7 two of them name
// what they feed there (Cx, R6).
std::string_view newCaption(std::string NewEntries::*text, int variant) {
    const bool secondary = TopologyOf(variant) == LoopTopology::Secondary;
    if (text == &NewEntries::Nc5)
        return "New C5 (nF):";
    if (text == &NewEntries::Nc6)
        return secondary ? "New Cx (nF):" : "New C6 (nF):";
    return secondary ? "New R6 (kohm):" : "New R3 (kohm):";
}

// Rows the page shows besides the nine it always shows (Rout ... Mfm).
bool rowShown(std::string_view box, int variant) {
    const auto topology = TopologyOf(variant);
    if (box == "TxtCompeR6" || box == "TxtCompeR7" || box == "TxtCompeCx")
        return topology == LoopTopology::Secondary;
    if (box == "TxtCompeGain")
        return topology == LoopTopology::Secondary || topology == LoopTopology::SecondaryPot1;
    if (box == "TxtCompeRs")
        return topology == LoopTopology::SecondaryPot1;
    return true;
}

std::string frameCaption(const StabilityInputs& inputs) {
    return inputs.RegulationType ? "Stability Computation - Secondary Regulation"
                                 : "Stability Computation - Primary Regulation";
}

// The New values as the page would let them through: a value it refuses
// prints the page's message and stops, as the field would keep the focus.
std::optional<NewEntries> newEntriesFrom(const Arguments& args, const NumberLocale& locale) {
    NewEntries entries;
    for (const auto& option : NewOptions) {
        const auto text = OptionValue(args, option.option);
        if (!text)
            continue;
        if (IsEmptyEntry(*text)) {
            std::cerr << "norix-cli: " << option.option << " needs a value\n";
            return std::nullopt;
        }
        if (const auto message = CheckNewEntry(*text, locale)) {
            std::cerr << "norix-cli: " << option.option << " \"" << *text << "\": " << *message
                      << '\n';
            return std::nullopt;
        }
        entries.*option.text = *text;
    }
    return entries;
}

const std::vector<std::string_view> OptionsWithValue = {"--new-c5", "--new-c6", "--new-r3",
                                                       "--decimal"};

void printPage(std::ostream& out, const StabilityInputs& inputs, const NewEntries& entries,
               const CompensationOutcome& outcome) {
    std::size_t width = 0;
    for (const auto& box : CompensationBoxes())
        width = std::max(width, box.caption.size());

    out << frameCaption(inputs) << "\n\n";
    for (const auto& box : CompensationBoxes()) {
        if (!rowShown(box.objectName, inputs.CircuitVariant))
            continue;
        out << box.caption << std::string(width + 2 - box.caption.size(), ' ')
            << outcome.texts.*box.text << '\n';
    }
    bool first = true;
    for (const auto& option : NewOptions) {
        const std::string& text = entries.*option.text;
        if (IsEmptyEntry(text))
            continue;
        if (first)
            out << '\n';
        first = false;
        const std::string_view caption = newCaption(option.text, inputs.CircuitVariant);
        out << caption << std::string(width + 2 - std::min(width, caption.size()), ' ') << text
            << '\n';
    }
}

} // namespace

int RunCompensate(const Arguments& args) {
    if (!CheckOptions(args, "compensate", OptionsWithValue, {"--json"}))
        return ExitFileError;
    const auto locale = LocaleFromArguments(args, std::cerr);
    if (!locale)
        return ExitFileError;
    const auto path = FirstPositional(args, OptionsWithValue);
    if (!path) {
        std::cerr << "norix-cli: compensate needs a project file (FILE.sro)\n";
        return ExitFileError;
    }
    const auto entries = newEntriesFrom(args, *locale);
    if (!entries)
        return ExitRefused;

    DesignRun design;
    if (const int code = OpenAndRunProject(*path, *locale, design); code != ExitOk)
        return code;
    const DesignCompensation compensation =
        ComputeDesignCompensation(design.spec, design.engine, *entries);

    if (HasFlag(args, "--json")) {
        JsonWriter json(std::cout);
        json.beginObject();
        json.key("CircuitVariant");
        json.value(compensation.inputs.CircuitVariant);
        json.key("caption");
        json.value(frameCaption(compensation.inputs));
        WriteCompensationJson(json, compensation.outcome, compensation.result);
        json.endObject();
    } else {
        printPage(std::cout, compensation.inputs, *entries, compensation.outcome);
    }

    // The page stays usable with blank boxes; the command says what is missing.
    if (compensation.outcome.problems.empty())
        return ExitOk;
    std::cerr << "norix-cli: the loop compensation could not be computed completely:\n";
    for (const auto& problem : compensation.outcome.problems)
        std::cerr << "  " << problem << '\n';
    return ExitRefused;
}

} // namespace norix::cli
