#pragma once
// The two-row bar of result buttons under the result pages. The buttons are
// children of the window's client area (the cover strip of the print panel
// and the screen print hide and cover them one by one), this class places
// them and keeps the enabling convention: of the twelve page buttons exactly
// one is disabled, the one naming the page on view.

#include <QList>
#include <QObject>
#include <array>

class QPushButton;
class QWidget;

namespace norix {

class ResultButtonBar : public QObject {
    Q_OBJECT
public:
    enum class Button {
        Outputs,    // CmdFrmInpuOutputs "Outputs"
        Graphics,   // CmdFrmInpuGraphics "Graphics"
        Dmax,       // CmdFrmInpuDmax "Duty cycle"
        Treset,     // CmdFrmInpuTreset "Treset"
        Tonlosses,  // CmdFrmInpuTonlosses "Ploss100°C"
        Tofflosses, // CmdFrmInpuTofflosses "Ploss 60°C"
        Prima,      // CmdFrmInpuPrima "Primary I"
        Seco,       // CmdFrmInpuSeco "Secondary I"
        Idsh,       // CmdFrmInpuIdsh "Id Shape"
        Vdsh,       // CmdFrmInpuVdsh "Vd Shape"
        Outtra,     // CmdFrmInpuOuttra "Transf. Output"
        Compe,      // CmdFrmInpuCompe "Compensation"
        Pripro,     // CmdFrmInpuPripro "Print/Show project"
        Print,      // CmdFrmInpuPrint "Print Scrn"
        Exit1,      // CmdFrmInpuExit1 "Back"
    };
    static constexpr int ButtonCount = 15;

    // Creates the fifteen buttons, hidden, as children of `host`.
    explicit ResultButtonBar(QWidget* host);

    QPushButton* button(Button which) const { return m_buttons[static_cast<int>(which)]; }

    // Row 1 spread over `widthTwips` with equal gaps, its top at `topTwips`;
    // row 2 under it (twips of the host).
    void arrange(double topTwips, double widthTwips);

    // Enables every page button other than `page` (only those not enabled
    // yet) and disables `page`.
    void markPageOnView(Button page);

    // The bar as a design run leaves it: every button shown except
    // "Print Scrn", and "Transf. Output" only with a designed transformer.
    void showForResults(bool transformerPageAvailable);
    // Every button enabled, then all fifteen hidden (the way back to the inputs).
    void enableAndHideAll();

    // The twelve buttons of the enabling convention.
    static const QList<Button>& pageButtons();
    static const QList<Button>& firstRow();

private:
    std::array<QPushButton*, ButtonCount> m_buttons{};
};

} // namespace norix
