// norix-cli compute: open a project, check it as Continue does, run the
// design and print the result pages (or the JSON document of the run).

#include "cli.h"
#include "compensation_json.h"
#include "compute_json.h"
#include "designrun.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace norix::cli {

namespace {

const std::vector<std::string_view> OptionsWithValue = {"--decimal", "--c2", "--vmains"};
const std::vector<std::string_view> Flags = {"--json"};

struct Row {
    const char* caption;
    std::string DesignResult::*text;
};

// The numeric outputs page: the left column, then the right column.
constexpr Row OutputRows[] = {
    {"Minimum DC input voltage (V):", &DesignResult::Vmin},
    {"Maximum DC input voltage (V):", &DesignResult::Vmax},
    {"Computed Input Capacitor(uF):", &DesignResult::C2},
    {"Computed Input Ripple (V):", &DesignResult::Crip},
    {"Maximum Duty cycle:", &DesignResult::Dmax},
    {"Primary peak current (A):", &DesignResult::Ipeak},
    {"Primary RMS current (A):", &DesignResult::Iprms},
    {"Secondary peak current (A):", &DesignResult::Ipeaks},
    {"Secondary RMS current (A):", &DesignResult::Isrms},
    {"Maximum  Drain Voltage (V):", &DesignResult::Vdrain},
    {"Zener Clamp Voltage (V):", &DesignResult::Vz},
    {"Reflected Output Voltage (V):", &DesignResult::Vor},
    {"Oscillator R2 Value (kohm):", &DesignResult::R2},
    {"Oscillator C4 Value (nF):", &DesignResult::C4},
    {"Computed C7 Capacitor(uF):", &DesignResult::C7},
    {"Computed C8 Capacitor(uF):", &DesignResult::C8},
    {"Suggested  inductor L2 (uH):", &DesignResult::L2},
    {"Computed C10 snubber(nF):", &DesignResult::Ccsn},
    {"Standard C10 Snubber(nF):", &DesignResult::Cssn},
    {"Computed Rx Snub. (kohm):", &DesignResult::Rcsn},
    {"Standard Rx Snub. (kohm):", &DesignResult::Rssn},
    {"Rx dissipated Power (W);", &DesignResult::Prx},
};

constexpr Row TransformerRows[] = {
    {"Primary inductance (uH):", &DesignResult::Lp},
    {"Leakage inductance (uH):", &DesignResult::Ll},
    {"Primary number of turns:", &DesignResult::Np},
    {"Secondary number of turns:", &DesignResult::Ns},
    {"Turns Ratio  (Np/Ns):", &DesignResult::Ratio},
    {"Core Type", &DesignResult::Coret},
    {"Effective Area Core (cm^2):", &DesignResult::Ae},
    {"Ferrite Grade", &DesignResult::Gra},
    {"Flux Density (Gauss):", &DesignResult::Flu},
    {"Gap Length (mm):", &DesignResult::Gap},
    {"Auxiliary number of turns:", &DesignResult::Aux},
};

bool rowShown(std::string DesignResult::*text, const ResultView& view) {
    if (text == &DesignResult::Vz)
        return view.vzVisible;
    if (text == &DesignResult::Vor)
        return view.vorVisible;
    for (auto rcd : {&DesignResult::Ccsn, &DesignResult::Cssn, &DesignResult::Rcsn,
                     &DesignResult::Rssn, &DesignResult::Prx})
        if (text == rcd)
            return view.rcdRowsVisible;
    return true;
}

// The entry of a list whose value equals the typed one, as a pick in the
// list would give it.
std::optional<std::string> listEntry(const std::vector<std::string>& entries,
                                     std::string_view typed, const NumberLocale& locale) {
    const auto value = TryToNumber(typed, locale);
    if (!value)
        return std::nullopt;
    for (const std::string& entry : entries)
        if (TryToNumber(entry, locale) == value)
            return entry;
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ", ") + entry;
    return text;
}

// --c2 and --vmains, as picks in CmbFraOutputC2 and CmbGraphics.
int applyPicks(const Arguments& args, const NumberLocale& locale, DesignRun& run) {
    if (const auto c2 = OptionValue(args, "--c2")) {
        const std::vector<std::string>& list = run.engine.result().C2List;
        const auto entry = listEntry(list, *c2, locale);
        if (!entry) {
            std::cerr << "norix-cli: --c2 takes one of the standard input capacitors (uF): "
                      << joined(list) << '\n';
            return ExitFileError;
        }
        if (const auto refused = run.engine.PickStandardCapacitor(run.spec, *entry)) {
            std::cerr << "norix-cli: " << *refused << '\n';
            return ExitRefused;
        }
    }
    if (const auto vmains = OptionValue(args, "--vmains")) {
        const std::vector<std::string> list = run.engine.mainsVoltageChoices();
        const auto entry = listEntry(list, *vmains, locale);
        if (!entry) {
            std::cerr << "norix-cli: --vmains takes one of the mains voltages of the sweep (V): "
                      << joined(list) << '\n';
            return ExitFileError;
        }
        if (const auto refused = run.engine.DrawWaveforms(run.spec, 1, *entry)) {
            std::cerr << "norix-cli: " << *refused << '\n';
            return ExitRefused;
        }
    }
    return ExitOk;
}

void printRows(std::ostream& out, const DesignResult& result, const ResultView& view,
               const Row* begin, const Row* end, std::size_t width) {
    for (const Row* row = begin; row != end; ++row)
        if (rowShown(row->text, view))
            out << row->caption
                << std::string(width + 2 - std::string_view(row->caption).size(), ' ')
                << result.*(row->text) << '\n';
}

void printPages(std::ostream& out, const DesignRun& run) {
    const DesignResult& result = run.engine.result();
    const ResultView& view = run.engine.view();
    std::size_t width = std::string_view("Operation Mode").size();
    for (const Row& row : OutputRows)
        width = std::max(width, std::string_view(row.caption).size());
    for (const Row& row : TransformerRows)
        width = std::max(width, std::string_view(row.caption).size());
    width = std::max(width, result.C2Label.size());

    out << "Project Outputs  -  " << run.title << "\n\nOutputs\n";
    out << "Operation Mode" << std::string(width + 2 - 14, ' ') << result.Opmode << '\n';
    printRows(out, result, view, std::begin(OutputRows), std::end(OutputRows), width);
    out << result.C2Label << std::string(width + 2 - result.C2Label.size(), ' ')
        << result.C2Standard << '\n';
    out << result.War << '\n';

    if (view.transformerPageAvailable) {
        out << "\nTransformer Outputs\n";
        printRows(out, result, view, std::begin(TransformerRows), std::end(TransformerRows), width);
        out << "The user will define the most appropriate entire turn number by rounding these "
               "results and experiments.\n";
    }

    out << "\nGraphics\n";
    for (const ChartData* chart :
         {&result.Graph1Duty, &result.Graph2Treset, &result.Graph3Totpon, &result.Graph4Irmsp,
          &result.Graph5Irmss, &result.Graph6Poff, &result.Graph7Idt, &result.Graph8Vd})
        out << chart->title << " (" << chart->points.size() << " points)\n";

    if (!view.limitMessages.empty()) {
        out << '\n';
        for (const std::string& message : view.limitMessages)
            out << message << '\n';
    }
}

void printJson(std::ostream& out, const DesignRun& run) {
    JsonWriter json(out);
    json.beginObject();
    WriteResultsJson(json, run.engine.result());
    WriteWorkingJson(json, run.engine.state());
    WriteLimitsJson(json, run.engine.view());
    WriteCurvesJson(json, run.engine.result());
    WriteWaveformsJson(json, run.engine.result());
    const DesignCompensation compensation = ComputeDesignCompensation(run.spec, run.engine);
    WriteCompensationJson(json, compensation.outcome, compensation.result);
    json.endObject();
}

} // namespace

int RunCompute(const Arguments& args) {
    if (!CheckOptions(args, "compute", OptionsWithValue, Flags))
        return ExitFileError;
    const auto locale = LocaleFromArguments(args, std::cerr);
    if (!locale)
        return ExitFileError;
    const auto path = FirstPositional(args, OptionsWithValue);
    if (!path) {
        std::cerr << "norix-cli: compute needs a project file (FILE.sro)\n";
        return ExitFileError;
    }

    DesignRun run;
    if (const int code = OpenAndRunProject(*path, *locale, run); code != ExitOk)
        return code;
    if (const int code = applyPicks(args, *locale, run); code != ExitOk)
        return code;

    if (HasFlag(args, "--json"))
        printJson(std::cout, run);
    else
        printPages(std::cout, run);
    return ExitOk;
}

} // namespace norix::cli
