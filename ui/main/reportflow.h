#pragma once
// Printing from the main window: the print selection panel opened from the
// result pages ("Print/Show project") or after the printer dialog of the
// Print tool button, the report run or the on-screen schematic it starts,
// and the screen print of the result pages ("Print Scrn").
//
// Output goes to the printer chosen in the printer dialog; while none was
// chosen, to a PDF file the user names. A printer or file that cannot be
// opened is told once through the Shell; the window comes back as it was
// in every case.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace norix {

class MainWindow;
class OnScreenSchematic;
class PagePrinter;
class PrintSelection;
class PrintSelectionPanel;

class ReportFlow : public QObject {
    Q_OBJECT
public:
    explicit ReportFlow(MainWindow& window);
    ~ReportFlow() override;

    PrintSelectionPanel* panel() const { return m_panel; }
    OnScreenSchematic* onScreenSchematic() const { return m_schematic; }

    // CmdFrmInpuPripro "Print/Show project".
    void openPanel();
    // ComaPrint (and File > Print): the hint panel hidden, the printer
    // dialog; Cancel ends, OK presses "Print/Show project".
    void printSetup();
    // CmdFrmInpuPrint "Print Scrn": the window's image on one page, with
    // white backgrounds, project captions and no buttons, all restored.
    void printScreen();

    // True once the printer dialog was accepted: later printouts go there.
    bool printerChosen() const { return m_printerChosen; }

    // The report's stability step: the stability page driven by the report
    // flags, installed with the page itself. Without one the report computes
    // the compensation on its own and prints the Bode page itself.
    using StabilityStep = std::function<void(PagePrinter* printer, int& pageNumber)>;
    void setStabilityStep(StabilityStep step) { m_stabilityStep = std::move(step); }

    static const QString PdfDialogCaption;

private:
    void runSelection(const PrintSelection& selection);
    // The output of one printout: the printer chosen in the printer dialog,
    // else the default printer, else a PDF file the user names (no page
    // printer when the user cancels).
    struct Output {
        std::unique_ptr<QPrinter> ownPrinter;
        std::unique_ptr<PagePrinter> pages;
    };
    Output openOutput();
    void reportFailure(const QString& message);
    QString projectTitle() const;

    MainWindow& m_window;
    PrintSelectionPanel* m_panel;
    OnScreenSchematic* m_schematic;
    std::unique_ptr<QPrinter> m_printer;
    bool m_printerChosen = false;
    QString m_lastPdf;
    StabilityStep m_stabilityStep;
};

} // namespace norix
