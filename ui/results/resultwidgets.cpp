#include "resultwidgets.h"
#include "twips.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace norix {

QLineEdit* makeResultBox(QWidget* parent, const QString& objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    SetBoxColour(box, ResultYellow);
    return box;
}

void centreResultFrameCaption(QGroupBox* frame) {
    frame->setAlignment(Qt::AlignHCenter);
}

PickOnlyFilter::PickOnlyFilter(QObject* parent, std::function<void()> onFocusLost)
    : QObject(parent), m_onFocusLost(std::move(onFocusLost)) {}

bool PickOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool opensOrLeaves =
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->key() == Qt::Key_F4 ||
            (alt && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
        return !opensOrLeaves;
    }
    case QEvent::InputMethod:
        return true;
    case QEvent::FocusOut:
        if (m_onFocusLost && watched == parent())
            m_onFocusLost();
        return false;
    default:
        return false;
    }
}

void makePickOnly(QComboBox* list, std::function<void()> onFocusLost) {
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setReadOnly(true);
    list->setContextMenuPolicy(Qt::NoContextMenu);
    auto* filter = new PickOnlyFilter(list, std::move(onFocusLost));
    list->installEventFilter(filter);
    list->lineEdit()->installEventFilter(filter);
}

int ResultBoxWidth(const QWidget* page) {
    constexpr int WidestResultDigits = 17;
    return QFontMetrics(page->font())
               .horizontalAdvance(QString(WidestResultDigits, QLatin1Char('0'))) +
           12;
}

int ResultRowPitch(int boxHeight) {
    return std::max(TwipsToPixelsY(ResultRowPitchTwips), boxHeight + 1);
}

} // namespace norix
