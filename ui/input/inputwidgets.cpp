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
    widget->installEventFilter(new FocusHook(widget, std::move(gained), std::move(lost)));
}

void FocusAfterMessage(QWidget* widget) {
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    if (buddy)
        label->setBuddy(buddy);
    label->adjustSize();
    return label;
}

void SetBoxColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    box->setPalette(palette);
}

QColor BoxColour(const QWidget* box) {
    return box->palette().color(QPalette::Active, QPalette::Base);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QColor TextColour(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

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
