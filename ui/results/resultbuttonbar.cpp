#include "resultbuttonbar.h"

#include "numbers.h"
#include "twips.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace norix {

namespace {

using Button = ResultButtonBar::Button;

constexpr double RowGapTwips = 100;
constexpr double SideBySideGapTwips = 30;
// Row 1 never packs its buttons closer than this, even on a narrow window.
constexpr double SmallestGapTwips = 15;

struct Spec {
    const char* name;
    const char* caption;
};

// In the order of the Button enumeration.
constexpr Spec Specs[ResultButtonBar::ButtonCount] = {
    {"CmdFrmInpuOutputs", "Outputs"},
    {"CmdFrmInpuGraphics", "Graphics"},
    {"CmdFrmInpuDmax", "Duty cycle"},
    {"CmdFrmInpuTreset", "Treset"},
    {"CmdFrmInpuTonlosses", "Ploss100°C"},
    {"CmdFrmInpuTofflosses", "Ploss 60°C"},
    {"CmdFrmInpuPrima", "Primary I"},
    {"CmdFrmInpuSeco", "Secondary I"},
    {"CmdFrmInpuIdsh", "Id Shape"},
    {"CmdFrmInpuVdsh", "Vd Shape"},
    {"CmdFrmInpuOuttra", "Transf. Output"},
    {"CmdFrmInpuCompe", "Compensation"},
    {"CmdFrmInpuPripro", "Print/Show project"},
    {"CmdFrmInpuPrint", "Print Scrn"},
    {"CmdFrmInpuExit1", "Back"},
};

} // namespace

const QList<Button>& ResultButtonBar::pageButtons() {
    static const QList<Button> buttons = {Button::Outputs, Button::Graphics,  Button::Dmax,
                                          Button::Treset,  Button::Tonlosses, Button::Tofflosses,
                                          Button::Prima,   Button::Seco,      Button::Idsh,
                                          Button::Vdsh,    Button::Compe,     Button::Outtra};
    return buttons;
}

const QList<Button>& ResultButtonBar::firstRow() {
    static const QList<Button> buttons = {Button::Outputs, Button::Graphics,  Button::Dmax,
                                          Button::Treset,  Button::Tonlosses, Button::Tofflosses,
                                          Button::Prima,   Button::Seco};
    return buttons;
}

ResultButtonBar::ResultButtonBar(QWidget* host) : QObject(host) {
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(Specs[i].caption), host);
        button->setObjectName(QString::fromLatin1(Specs[i].name));
        button->hide();
        m_buttons[i] = button;
    }
}

void ResultButtonBar::arrange(double topTwips, double widthTwips) {
    auto widthOf = [](const QPushButton* b) { return PixelsToTwipsX(b->sizeHint().width()); };
    double sum = 0;
    for (Button which : firstRow())
        sum += widthOf(button(which));
    const double gap = std::max(SmallestGapTwips, IntPart((widthTwips - sum) / 9));
    double left = gap;
    for (Button which : firstRow()) {
        QPushButton* b = button(which);
        PlaceTwips(b, left, topTwips, widthOf(b), PixelsToTwipsY(b->sizeHint().height()));
        left += widthOf(b) + gap;
    }

    const double secondTop = topTwips + HeightTwips(button(Button::Outputs)) + RowGapTwips;
    auto placeUnder = [&](Button which, Button above) {
        QPushButton* b = button(which);
        PlaceTwips(b, LeftTwips(button(above)), secondTop, widthOf(b),
                   PixelsToTwipsY(b->sizeHint().height()));
    };
    auto placeRightOf = [&](Button which, Button before) {
        QPushButton* b = button(which);
        const QPushButton* previous = button(before);
        PlaceTwips(b, LeftTwips(previous) + WidthTwips(previous) + SideBySideGapTwips, secondTop,
                   widthOf(b), PixelsToTwipsY(b->sizeHint().height()));
    };
    placeUnder(Button::Idsh, Button::Outputs);
    placeUnder(Button::Vdsh, Button::Graphics);
    placeUnder(Button::Outtra, Button::Dmax);
    placeRightOf(Button::Compe, Button::Outtra);
    placeRightOf(Button::Pripro, Button::Compe);
    placeUnder(Button::Print, Button::Prima);
    placeUnder(Button::Exit1, Button::Seco);
}

void ResultButtonBar::markPageOnView(Button page) {
    for (Button which : pageButtons()) {
        QPushButton* b = button(which);
        if (which != page && !b->isEnabled())
            b->setEnabled(true);
    }
    button(page)->setEnabled(false);
}

void ResultButtonBar::showForResults(bool transformerPageAvailable) {
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        const bool visible = which == Button::Print    ? false
                             : which == Button::Outtra ? transformerPageAvailable
                                                       : true;
        m_buttons[i]->setVisible(visible);
        if (visible)
            m_buttons[i]->raise();
    }
}

void ResultButtonBar::enableAndHideAll() {
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
    for (QPushButton* b : m_buttons)
        b->hide();
}

} // namespace norix
