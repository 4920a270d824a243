// norix-cli compute: open a project, check it as Continue does, run the
// design and print the result pages (or the JSON document of the run).

#include "chartcsv.h"
#include "cli.h"
#include "commandline.h"
#include "compensation_json.h"
#include "compute_json.h"
#include "designcheck.h"
#include "designrun.h"
#include "replacefile.h"
#include "resultrows.h"
#include "review_json.h"
#include "textescapes.h"
#include "usertexts.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace norix::cli {

namespace {

struct ComputeOptions {
    std::optional<std::string> c2, vmains, csv;
    bool json = false;
};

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
int applyPicks(const ComputeOptions& options, const NumberLocale& locale, DesignSession& session,
               std::ostream& err) {
    if (options.c2) {
        const std::vector<std::string>& list = session.engine().result().C2List;
        const auto entry = listEntry(list, *options.c2, locale);
        if (!entry) {
            err << "norix-cli: --c2 takes one of the standard input capacitors (uF): "
                << joined(list) << '\n';
            return ExitFileError;
        }
        if (const auto refused = session.pickCapacitor(*entry)) {
            err << "norix-cli: " << *refused << '\n';
            return ExitRefused;
        }
    }
    if (options.vmains) {
        const std::vector<std::string> list = session.engine().mainsVoltageChoices();
        const auto entry = listEntry(list, *options.vmains, locale);
        if (!entry) {
            err << "norix-cli: --vmains takes one of the mains voltages of the sweep (V): "
                << joined(list) << '\n';
            return ExitFileError;
        }
        if (const auto refused = session.pickMainsVoltage(WaveformSource::OverviewList, *entry)) {
            err << "norix-cli: " << *refused << '\n';
            return ExitRefused;
        }
    }
    return ExitOk;
}

// The rows of one result page as the page shows them, the captions in a
// column `width` wide. The operation mode heads the outputs page on its own.
void printRows(std::ostream& out, const DesignResult& result, const ResultView& view,
               ResultPage page, std::size_t width) {
    for (const ResultRow& row : ResultRows())
        if (row.page == page && row.place != RowPlace::Heading && RowShown(row, view))
            out << row.caption << std::string(width + 2 - std::string_view(row.caption).size(), ' ')
                << result.*(row.text) << '\n';
}

void printPages(std::ostream& out, const DesignSession& session) {
    const DesignResult& result = session.engine().result();
    const ResultView& view = session.engine().view();
    const ResultRow& mode = ResultRowFor("Opmode");
    const std::size_t modeWidth = std::string_view(mode.caption).size();
    std::size_t width = 0;
    for (const ResultRow& row : ResultRows())
        width = std::max(width, std::string_view(row.caption).size());
    width = std::max(width, result.C2Label.size());

    out << texts::OutputsCaption << VisibleText(session.title()) << "\n\nOutputs\n";
    out << mode.caption << std::string(width + 2 - modeWidth, ' ') << result.*(mode.text) << '\n';
    printRows(out, result, view, ResultPage::Outputs, width);
    out << result.C2Label << std::string(width + 2 - result.C2Label.size(), ' ')
        << result.C2Standard << '\n';
    out << result.War << '\n';

    if (view.transformerPageAvailable) {
        out << "\nTransformer Outputs\n";
        printRows(out, result, view, ResultPage::Transformer, width);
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

void printJson(std::ostream& out, DesignSession& session, const std::string* file = nullptr) {
    JsonWriter json(out, file != nullptr);
    json.beginObject();
    if (file) {
        json.key("file");
        json.value(*file);
    }
    WriteResultsJson(json, session.engine().result());
    WriteWorkingJson(json, session.engine().state());
    WriteLimitsJson(json, session.engine().view());
    WriteCurvesJson(json, session.engine().result());
    WriteWaveformsJson(json, session.engine().result());
    const DesignCompensation compensation = ComputeDesignCompensation(session);
    WriteCompensationJson(json, compensation.outcome, compensation.result);
    json.key("review");
    json.beginObject();
    WriteReviewJson(json, CheckDesign(session.spec(), session.engine(), compensation.outcome,
                                      compensation.result));
    json.endObject();
    json.endObject();
}

bool isProjectFile(const std::filesystem::directory_entry& entry) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code error;
    return extension == ".sro" && entry.is_regular_file(error);
}

// The project files of the arguments: a folder gives its *.sro files in
// name order (not those of its subfolders), a file itself.
std::optional<std::vector<std::string>> projectFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (isProjectFile(entry))
                inFolder.push_back(entry.path().string());
        if (error) {
            std::cerr << "norix-cli: cannot read the folder " << path << ": " << error.message()
                      << '\n';
            return std::nullopt;
        }
        if (inFolder.empty()) {
            std::cerr << "norix-cli: the folder " << path << " holds no project files (*.sro)\n";
            return std::nullopt;
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

std::string csvStem(const std::string& project) {
    return std::filesystem::path(project).stem().string();
}

// The six curves and two waveforms of a run as CSV files in `folder`, named
// after the project and the chart: a title line, a header of the two axes
// with their units, then one point per line. The eight files are one set:
// all of them are written beside their targets first and renamed only when
// every one is whole, so a failure (a full disk) leaves the old set as it
// was. "" when written, else the message.
std::string writeCsv(const std::string& folder, const std::string& project,
                     const DesignResult& result) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "the folder \"" + folder + "\" for the CSV files cannot be made: " + error.message();
    const std::pair<const char*, const ChartData*> charts[] = {
        {"Graph1Duty", &result.Graph1Duty},     {"Graph2Treset", &result.Graph2Treset},
        {"Graph3Totpon", &result.Graph3Totpon}, {"Graph4Irmsp", &result.Graph4Irmsp},
        {"Graph5Irmss", &result.Graph5Irmss},   {"Graph6Poff", &result.Graph6Poff},
        {"Graph7Idt", &result.Graph7Idt},       {"Graph8Vd", &result.Graph8Vd},
    };
    const std::string stem = csvStem(project);
    std::vector<FileToReplace> files;
    for (const auto& [name, chart] : charts)
        files.push_back({std::filesystem::path(folder) / (stem + "-" + name + ".csv"),
                         [text = ChartCsv(*chart)](TemporaryFile& file) {
                             file.write(text);
                             return std::string();
                         }});
    const ReplaceSetOutcome written = ReplaceFiles(files);
    return written.ok() ? std::string() : ReplaceSetFailureMessage("The CSV file", files, written);
}

// The CSV files are named after the project alone, so two projects of one
// name (from two folders) would write the same files: a usage error, told
// before any project runs.
bool csvNamesDistinct(const std::vector<std::string>& files) {
    std::map<std::string, const std::string*> byStem;
    for (const std::string& file : files) {
        const auto [at, added] = byStem.emplace(csvStem(file), &file);
        if (added)
            continue;
        std::cerr << "norix-cli: --csv would write " << *at->second << " and " << file
                  << " into the same files (" << at->first
                  << "-Graph1Duty.csv ...); compute them one at a time\n";
        return false;
    }
    return true;
}

// Runs one project and prints it to `out`; why it could not run goes to
// `error`, for the caller to print or to put in the project's line.
int computeOne(const ComputeOptions& options, const NumberLocale& locale, const std::string& path,
               bool jsonLine, std::ostream& out, std::string& error) {
    DesignSession session(locale);
    const OpenOutcome opened = session.open(path);
    if (!opened.file.ok()) {
        error = "norix-cli: " + opened.file.error + "\n";
        return ExitFileError;
    }
    const ValidationOutcome check = RunOpenedProject(session);
    if (!check.accepted) {
        error = "norix-cli: " + check.message + " (" + check.focusField + ")\n";
        return ExitRefused;
    }
    std::ostringstream refusal;
    if (const int code = applyPicks(options, locale, session, refusal); code != ExitOk) {
        error = refusal.str();
        return code;
    }
    if (options.csv) {
        if (const std::string failure = writeCsv(*options.csv, path, session.engine().result());
            !failure.empty()) {
            error = "norix-cli: " + failure + "\n";
            return ExitFileError;
        }
    }
    if (options.json) {
        printJson(out, session, jsonLine ? &path : nullptr);
    } else {
        std::ostringstream pages;
        printPages(pages, session);
        out << pages.str();
    }
    return ExitOk;
}

// One project of a batch as computed: what it prints, or why it could not
// run, or the exception that stopped it.
struct BatchProject {
    std::string output;
    std::string messages;
    int code = ExitOk;
    std::exception_ptr failure;
};

// The projects of a batch are independent: they are computed on a few
// threads, a window of them at a time, each into its own text, and written
// in the files' order, so the output is that of one project after another.
// With --csv they run one after another, so that a failure leaves the same
// files written.
std::size_t batchThreads(const ComputeOptions& options, std::size_t projects) {
    if (options.csv)
        return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(std::min<std::size_t>(cores, 8), 1,
                                   std::max<std::size_t>(projects, 1));
}

void computeWindow(const ComputeOptions& options, const NumberLocale& locale,
                   const std::vector<std::string>& files, std::size_t first,
                   std::vector<BatchProject>& window, std::size_t threads) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < window.size(); i = next++) {
            BatchProject& project = window[i];
            std::ostringstream out;
            try {
                project.code =
                    computeOne(options, locale, files[first + i], true, out, project.messages);
            } catch (const std::exception&) {
                project.failure = std::current_exception(); // rethrown in its turn
            }
            project.output = std::move(out).str();
        }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min(threads, window.size()); ++t)
        helpers.emplace_back(work);
    work();
}

std::string firstLine(std::string text) {
    if (text.rfind("norix-cli: ", 0) == 0)
        text.erase(0, 11);
    const auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace

int RunCompute(const Arguments& args) {
    ComputeOptions options;
    CommandLine line("compute", CommandLine::Operands::Several,
                     "compute needs a project file (FILE.sro) or a folder");
    line.option("--c2", options.c2);
    line.option("--vmains", options.vmains);
    line.option("--csv", options.csv);
    line.flag("--json", options.json);
    if (const auto done = line.read(args))
        return *done;
    const NumberLocale& locale = line.locale();
    const std::vector<std::string>& paths = line.files();
    std::error_code error;
    const bool batch = paths.size() > 1 || std::filesystem::is_directory(paths.front(), error);
    if (!batch) {
        std::string messages;
        const int code = computeOne(options, locale, paths.front(), false, std::cout, messages);
        std::cerr << messages;
        return code;
    }

    // Several projects: each one's document on its own line (JSON Lines) or
    // its pages in turn; a project that cannot run is told and the rest go on.
    const auto files = projectFiles(paths);
    if (!files)
        return ExitFileError;
    if (options.csv && !csvNamesDistinct(*files))
        return ExitFileError;
    int worst = ExitOk;
    const std::size_t threads = batchThreads(options, files->size());
    const std::size_t windowSize = 8 * threads;
    for (std::size_t first = 0; first < files->size(); first += windowSize) {
        std::vector<BatchProject> window(std::min(windowSize, files->size() - first));
        computeWindow(options, locale, *files, first, window, threads);
        for (std::size_t i = 0; i < window.size(); ++i) {
            const std::string& file = (*files)[first + i];
            const BatchProject& project = window[i];
            std::cout << project.output;
            if (project.failure)
                std::rethrow_exception(project.failure);
            const std::string& messages = project.messages;
            const int code = project.code;
            worst = std::max(worst, code);
            if (code == ExitOk)
                continue;
            if (options.json) {
                JsonWriter json(std::cout, true);
                json.beginObject();
                json.key("file");
                json.value(file);
                json.key("error");
                json.value(firstLine(messages));
                json.key("exit");
                json.value(code);
                json.endObject();
            }
            std::cerr << "norix-cli: " << file << ": " << firstLine(messages) << '\n';
        }
    }
    return worst;
}

} // namespace norix::cli
