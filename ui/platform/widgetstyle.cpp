#include "widgetstyle.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace norix {

namespace {

void setRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

} // namespace

void SetBoxColour(QWidget* box, const QColor& colour) {
    setRole(box, QPalette::Base, colour);
}

QColor BoxColour(const QWidget* box) {
    return box->palette().color(QPalette::Active, QPalette::Base);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    setRole(widget, QPalette::WindowText, colour);
}

QColor TextColour(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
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

} // namespace norix
