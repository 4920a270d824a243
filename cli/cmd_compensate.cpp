// norix-cli compensate: the design run of "compute", then the loop
// compensation of the stability page, printed as the page shows it.

#include "cli.h"
#include "compensation.h"
#include "compensation_json.h"
#include "designrun.h"
#include "plotfile.h"
#include "stabilitypage.h"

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
    NewField field;
};

constexpr NewOption NewOptions[] = {
    {"--new-c5", &NewEntries::Nc5, NewField::Nc5},
    {"--new-c6", &NewEntries::Nc6, NewField::Nc6},
    {"--new-r3", &NewEntries::Nr3, NewField::Nr3},
};

std::string_view frameCaption(const StabilityInputs& inputs) {
    return StabilityFrameCaption(inputs.RegulationType);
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
                                                        "--decimal", "--plot"};

void printPage(std::ostream& out, const StabilityInputs& inputs, const NewEntries& entries,
               const CompensationOutcome& outcome) {
    std::size_t width = 0;
    for (const auto& box : CompensationBoxes())
        width = std::max(width, box.caption.size());

    out << frameCaption(inputs) << "\n\n";
    for (const auto& box : CompensationBoxes()) {
        if (!CompensationRowShown(box.objectName, inputs.CircuitVariant))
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
        const std::string_view caption = NewFieldCaption(option.field, inputs.CircuitVariant);
        out << caption << std::string(width + 2 - std::min(width, caption.size()), ' ') << text
            << '\n';
    }
}

} // namespace

int RunCompensate(const Arguments& args) {
    const auto command = ReadProjectCommand(args, "compensate", OptionsWithValue, {"--json"});
    if (!command)
        return ExitFileError;
    const auto& [locale, path] = *command;
    const auto entries = newEntriesFrom(args, locale);
    if (!entries)
        return ExitRefused;
    const auto plot = OptionValue(args, "--plot");
    if (plot && plot->empty()) {
        std::cerr << "norix-cli: --plot needs a file name (OUT.pdf or OUT.svg)\n";
        return ExitFileError;
    }

    DesignSession session(locale);
    if (const int code = OpenAndRunProject(path, session); code != ExitOk)
        return code;
    const DesignCompensation compensation = ComputeDesignCompensation(session, *entries);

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

    if (plot) {
        if (const std::string error = WritePlotFile(compensation.outcome, std::string(*plot));
            !error.empty()) {
            std::cerr << "norix-cli: " << error << '\n';
            return ExitFileError;
        }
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
