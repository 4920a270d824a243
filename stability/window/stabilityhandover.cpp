/*
 * Leads from the finished design to the stability page, and from there to the schematic.
 * InstallStabilityPage ties the result pages' compensation request to OpenStabilityPage, which
 * takes a snapshot through BuildStabilityInputs and loads a StabilityWindow on it.
 * RunReportStabilityStep uses the same path for the report, passing the printer and page number
 * through the shared ReportFlags. Schematics go to the opener held in Opener(), or to a plain
 * drawing window while none is set.
 */
#include "stabilityhandover.h"

#include "catalogue.h"
#include "designengine.h"
#include "designflow.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "resultpages.h"
#include "shell.h"
#include "stabilityinputs.h"
#include "stabilitywindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <memory>

namespace norix {

namespace {

// The main window's lists that the hand-over enables again in primary regulation.
const char* const PrimaryRegulationLists[] = {"CmbFraOutputC2", "CmbGraphics", "Cmb1Graphics"};

// Built on first use, so SetSchematicOpener can be called however early the program needs it.
SchematicOpener& Opener() {
    static SchematicOpener opener;
    return opener;
}

// Until the schematic viewer takes over: the variant's drawing filling a
// plain window, with Back.
void ShowDrawingStandIn(QWidget* stabilityPage, int variant, std::function<void()> back) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("SchematicStandIn"));
    // The window has no parent to free it, so closing it has to delete it and its children.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(stabilityPage ? stabilityPage->windowTitle() : QString());
    auto* layout = new QVBoxLayout(window);
    const std::string base = SchematicBaseName(variant);
    const QString path =
        ProgramFile(ProgramFolder(), QStringLiteral("\\schem\\") + QString::fromStdString(base) +
                                         QStringLiteral(".svg"));
    auto* drawing = new QSvgWidget(window);
    // Without a base name the path would end in a bare ".svg", so nothing is loaded and the
    // drawing stays blank.
    if (!base.empty())
        drawing->load(path);
    drawing->setObjectName(QStringLiteral("PctFrmSche"));
    layout->addWidget(drawing, 1);
    auto* backButton = new QPushButton(QStringLiteral("Back"), window);
    backButton->setObjectName(QStringLiteral("CmdFrmScheBack"));
    layout->addWidget(backButton, 0, Qt::AlignRight);
    QObject::connect(backButton, &QPushButton::clicked, window, [window, back] {
        // WA_DeleteOnClose leaves the deletion to the event loop, so the captured back is still
        // alive after close().
        window->close();
        if (back)
            back();
    });
    if (QScreen* screen = QApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->show();
}

} // namespace

void SetSchematicOpener(SchematicOpener opener) {
    Opener() = std::move(opener);
}

void OpenSchematicFromStability(QWidget* stabilityPage, int variant, std::function<void()> back) {
    if (Opener())
        Opener()(stabilityPage, variant, std::move(back));
    else
        ShowDrawingStandIn(stabilityPage, variant, std::move(back));
}

// The main window is also the connection's context object, so the captured reference is not used
// once the window is destroyed.
void InstallStabilityPage(MainWindow& window) {
    QObject::connect(&window.designFlow()->resultPages(), &ResultPages::compensationRequested,
                     &window, [&window] { OpenStabilityPage(window); });
}

StabilityWindow* OpenStabilityPage(MainWindow& window) {
    Shell& shell = window.shell();
    shell.setBusyPointer(true);
    DesignEngine& engine = window.designFlow()->engine();
    const StabilityInputs inputs = BuildStabilityInputs(window.specification(), engine.result(),
                                                        engine.state(), window.locale());
    if (!inputs.RegulationType) {
        for (const char* name : PrimaryRegulationLists)
            if (auto* list = window.findChild<QComboBox*>(QString::fromLatin1(name)))
                list->setEnabled(true);
    }

    if (ReportFlags().PrintingReport) {
        // The report's run: computed (and printed) while loading, then gone.
        StabilityWindow page(window, inputs, engine.state().compensation);
        page.load();
        return nullptr;
    }

    // A window of its own, owned by the main window so it never outlives it.
    auto* page = new StabilityWindow(window, inputs, engine.state().compensation, &window);
    page->load();
    page->show();
    page->activateWindow();
    // Hidden only after the page is shown, so one of the two windows stays visible throughout the
    // change.
    window.hide();
    page->activate();
    return page;
}

void RunReportStabilityStep(MainWindow& window, PagePrinter* printer, int& pageNumber) {
    StabilityReportFlags& flags = ReportFlags();
    // Has to be set before OpenStabilityPage, which reads it to choose the run that shows no
    // window and is over when the call returns.
    flags.PrintingReport = true;
    flags.PrintBodeFlag = printer != nullptr;
    flags.PageNumber = pageNumber;
    flags.printer = printer;
    OpenStabilityPage(window);
    pageNumber = flags.PageNumber;
    flags.printer = nullptr;
    // Left set, it would send the next press of the compensation button down the report path, and
    // no window would open.
    flags.PrintingReport = false;
    flags.PrintBodeFlag = false;
}

} // namespace norix
