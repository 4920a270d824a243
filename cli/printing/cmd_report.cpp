// norix-cli report: the printed report of a project as one PDF file, the
// same pages the print selection prints, without a window (on the printing
// part's QGuiApplication).

#include "cmd_report.h"

#include "chartpainter.h"
#include "commandline.h"
#include "designrun.h"
#include "magneticsprintout.h"
#include "pageprinter.h"
#include "programfolder.h"
#include "reportprinter.h"
#include "reviewprintout.h"

#include <QString>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace norix::cli {

namespace {

struct ItemName {
    std::string_view name;
    SelectionBox box;
};

// The items by the names the command takes, in the report's order.
constexpr ItemName ItemNames[] = {
    {"identification", SelectionBox::Preli}, {"input", SelectionBox::Inpu},
    {"duty", SelectionBox::Dtrton},          {"currents", SelectionBox::Ipistoff},
    {"shapes", SelectionBox::Idvd},          {"transformer", SelectionBox::Otra},
    {"output", SelectionBox::Out},           {"bode", SelectionBox::Bode},
    {"schematic", SelectionBox::Sche},
};

// Pages beyond the print selection's items, printed after them.
struct ExtraPages {
    bool construction = false; // "Transformer construction"
    bool losses = false;       // "Loss budget"
    bool review = false;       // "Design review"
};
constexpr std::string_view ConstructionItem = "construction";
constexpr std::string_view LossesItem = "losses";
constexpr std::string_view ReviewItem = "review";

std::string itemNameList() {
    std::string names;
    for (const auto& item : ItemNames) {
        if (!names.empty())
            names += ",";
        names += item.name;
    }
    return names + "," + std::string(ConstructionItem) + "," + std::string(LossesItem) + "," +
           std::string(ReviewItem);
}

// The selection the panel would hold: "all" ticks "All items", a list ticks
// each item named.
std::optional<PrintSelection> selectionFrom(const std::string& list, ExtraPages& extras) {
    PrintSelection selection;
    if (list == "all") {
        selection.set(SelectionBox::All, true);
        return selection;
    }
    std::stringstream names(list);
    std::string name;
    bool any = false;
    while (std::getline(names, name, ',')) {
        if (name.empty())
            continue;
        bool known = false;
        if (name == ConstructionItem)
            known = extras.construction = true;
        if (name == LossesItem)
            known = extras.losses = true;
        if (name == ReviewItem)
            known = extras.review = true;
        for (const auto& item : ItemNames)
            if (item.name == name) {
                selection.set(item.box, true);
                known = true;
            }
        if (!known) {
            std::cerr << "norix-cli: --items does not know \"" << name << "\"; it takes all or "
                      << itemNameList() << '\n';
            return std::nullopt;
        }
        any = true;
    }
    if (!any) {
        std::cerr << "norix-cli: --items needs all or a list of " << itemNameList() << '\n';
        return std::nullopt;
    }
    return selection;
}

} // namespace

int RunReport(const Arguments& args) {
    std::optional<std::string> pdf, items;
    CommandLine line("report", CommandLine::Operands::OneFile,
                     "report needs a project file (FILE.sro)");
    line.option("--pdf", pdf);
    line.option("--items", items);
    if (const auto done = line.read(args))
        return *done;
    if (!pdf || pdf->empty()) {
        std::cerr << "norix-cli: report needs --pdf OUT.pdf\n";
        return ExitFileError;
    }
    ExtraPages extras;
    const auto selection = selectionFrom(items.value_or("all"), extras);
    if (!selection)
        return ExitFileError;

    DesignSession session(line.locale());
    if (const int code = OpenAndRunProject(line.file(), session); code != ExitOk)
        return code;
    const std::string title = session.title();

    ReportSources sources;
    sources.projectTitle = title;
    sources.identity = session.identity();
    sources.spec = session.spec();
    sources.session = &session;
    sources.programFolder = ProgramFolder();
    sources.logo = ReportLogo(sources.programFolder);
    sources.paintChart = PaintChart;
    ReportPrinter report(sources);

    PagePrinter printer(QString::fromStdString(*pdf));
    QString failure;
    printer.setFailureHandler([&](const QString& message) { failure = message; });
    report.run(&printer, *selection);
    if (extras.construction || extras.losses) {
        MagneticsPageData page;
        page.projectTitle = title;
        page.construction = BuildTransformer(session.spec(), session.engine());
        page.budget = BuildLossBudget(session.spec(), session.engine(), page.construction);
        page.logo = sources.logo;
        page.locale = session.locale();
        int number = report.pageNumber();
        if (extras.construction) {
            page.pageNumber = number++;
            PrintTransformerConstructionPage(printer, page);
        }
        if (extras.losses) {
            page.pageNumber = number++;
            PrintLossBudgetPage(printer, page);
        }
    }
    if (extras.review) {
        ReviewPageData page;
        page.projectTitle = title;
        page.review = CheckDesign(session.spec(), session.engine());
        page.logo = sources.logo;
        page.locale = session.locale();
        page.pageNumber =
            report.pageNumber() + (extras.construction ? 1 : 0) + (extras.losses ? 1 : 0);
        PrintDesignReviewPages(printer, page);
    }
    const bool written = printer.close();
    if (!written || printer.failed()) {
        std::cerr << "norix-cli: "
                  << (failure.isEmpty() ? printer.errorText() : failure).toStdString() << '\n';
        return ExitFileError;
    }
    std::cout << "norix-cli: " << printer.pageCount() << " pages written to " << *pdf << '\n';
    return ExitOk;
}

} // namespace norix::cli
