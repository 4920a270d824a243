#include "hintbox.h"

#include "inputwidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace norix {

HintBox::HintBox(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("TxtFrmInpu"));
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAccessibleName(QStringLiteral("Hint"));
    SetBoxColour(this, HintYellow);
    viewport()->setCursor(Qt::ArrowCursor);
}

void HintBox::showHint(const QString& hint) {
    show();
    clear();
    setPlainText(hint);
}

void HintBox::emptyText() {
    clear();
}

void HintBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

void HintBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace norix
