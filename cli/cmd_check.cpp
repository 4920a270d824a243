// norix-cli check: open a project, run the design and print the design
// review, one row per check with its verdict and the suggested parts (or one
// JSON document). --c10, --rx, --zener and --d2 review the design with the
// parts fitted in place of the listed ones.

#include "cli.h"
#include "commandline.h"
#include "designcheck.h"
#include "designrun.h"
#include "review_json.h"
#include "textescapes.h"
#include "usertexts.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <tuple>

namespace norix::cli {

namespace {

std::string withUnit(double value, const std::string& unit) {
    return CheckNumberText(value) + (unit.empty() ? "" : " " + unit);
}

void printTable(std::ostream& out, const std::string& title, const DesignCheck& check) {
    std::size_t width = 0;
    for (const DesignCheckItem& item : check.items)
        width = std::max(width, item.name.size());
    out << texts::DesignCheckHeading << VisibleText(title) << "\n\n";
    for (const DesignCheckItem& item : check.items) {
        const std::string verdict = VerdictName(item.verdict);
        out << item.name << std::string(width + 2 - item.name.size(), ' ') << verdict
            << std::string(9 - verdict.size(), ' ') << withUnit(item.value, item.unit)
            << "  (limit " << withUnit(item.limit, item.unit) << ")\n"
            << std::string(width + 2, ' ') << item.message << '\n';
        if (!item.suggestion.empty())
            out << std::string(width + 2, ' ') << "Suggested: " << item.suggestion << '\n';
    }
}

void printJson(std::ostream& out, const std::string& title, const DesignCheck& check) {
    JsonWriter json(out);
    json.beginObject();
    json.key("file");
    json.value(title);
    WriteReviewJson(json, check);
    json.endObject();
}

struct FittedTexts {
    std::optional<std::string> c10, rx, zener, d2;
};

// The fitted parts of the options; false after the message of a value that
// is not a positive number or a rectifier the list does not hold.
bool readFitted(const FittedTexts& texts, const NumberLocale& locale, FittedParts& fitted) {
    const std::tuple<const char*, const std::optional<std::string>&,
                     std::optional<double> FittedParts::*>
        numbers[] = {{"--c10", texts.c10, &FittedParts::c10Nf},
                     {"--rx", texts.rx, &FittedParts::rxKiloohm},
                     {"--zener", texts.zener, &FittedParts::zenerVolts}};
    for (const auto& [option, text, field] : numbers) {
        if (!text)
            continue;
        const auto value = TryToNumber(*text, locale);
        if (!value || !(*value > 0)) {
            std::cerr << "norix-cli: " << option << " takes a positive number\n";
            return false;
        }
        fitted.*field = *value;
    }
    if (texts.d2) {
        std::string names;
        for (const RectifierRatings& part : OutputRectifierParts()) {
            if (part.name == *texts.d2)
                fitted.rectifier = *texts.d2;
            names += (names.empty() ? "" : ", ") + std::string(part.name);
        }
        if (!fitted.rectifier) {
            std::cerr << "norix-cli: --d2 takes one of " << names << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int RunCheck(const Arguments& args) {
    bool json = false;
    CommandLine line("check", CommandLine::Operands::OneFile,
                     "check needs a project file (FILE.sro)");
    line.flag("--json", json);
    FittedTexts texts;
    line.option("--c10", texts.c10);
    line.option("--rx", texts.rx);
    line.option("--zener", texts.zener);
    line.option("--d2", texts.d2);
    if (const auto done = line.read(args))
        return *done;
    FittedParts fitted;
    if (!readFitted(texts, line.locale(), fitted))
        return ExitFileError;
    DesignSession run(line.locale());
    if (const int code = OpenAndRunProject(line.file(), run); code != ExitOk)
        return code;
    const DesignCheck check = CheckDesign(run.spec(), run.engine(), fitted);
    std::ostringstream out;
    if (json)
        printJson(out, run.title(), check);
    else
        printTable(out, run.title(), check);
    std::cout << out.str();
    return check.anyFailed() ? ExitRefused : ExitOk;
}

} // namespace norix::cli
