/*
 * Reports focus moves between controls and converts pixel size hints into twips for the page
 * layout. OnFocus() hangs a FocusHook on a widget, and the hook calls its handlers unless
 * IsWindowFocusReason() rules the event out.
 */
#include "inputwidgets.h"

#include "twips.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace norix {

namespace {

// Gap left between two boxes of neighbouring rows.
constexpr double RowGapTwips = 30;

} // namespace

bool IsWindowFocusReason(int reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

FocusHook::FocusHook(QObject* parent, std::function<void()> gained, std::function<void()> lost)
    : QObject(parent), m_gained(std::move(gained)), m_lost(std::move(lost)) {}

// The handler runs before the widget sees the event, and the base class result lets the event go
// on to the widget, so its own focus handling still takes place.
bool FocusHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (!IsWindowFocusReason(focus->reason())) {
            const auto& handler = event->type() == QEvent::FocusIn ? m_gained : m_lost;
            if (handler)
                handler();
        }
    }
    return QObject::eventFilter(watched, event);
}

void OnFocus(QWidget* widget, std::function<void()> gained, std::function<void()> lost) {
    // The widget is the hook's parent, so the hook is deleted with it. A further call adds another
    // hook and replaces none.
    widget->installEventFilter(new FocusHook(widget, std::move(gained), std::move(lost)));
}

void FocusAfterMessage(QWidget* widget) {
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

// For a nominal 300, a box 250 high keeps 300, while a box 290 high gives 290 + 30 = 320.
double RowPitchTwips(double nominal, const QWidget* sampleBox) {
    return std::max(nominal, HintHeightTwips(sampleBox) + RowGapTwips);
}

double HintWidthTwips(const QWidget* widget) {
    return PixelsToTwipsX(widget->sizeHint().width());
}
double HintHeightTwips(const QWidget* widget) {
    return PixelsToTwipsY(widget->sizeHint().height());
}

} // namespace norix
