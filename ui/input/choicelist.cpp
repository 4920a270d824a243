#include "choicelist.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace norix {

ChoiceList::ChoiceList(QWidget* parent, const QString& objectName,
                       std::function<bool()> discardTyping)
    : QComboBox(parent), m_discardTyping(std::move(discardTyping)) {
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    lineEdit()->setReadOnly(true);
    lineEdit()->setAcceptDrops(false);
    lineEdit()->installEventFilter(this);
}

void ChoiceList::refill(const QStringList& entries) {
    const QSignalBlocker blocker(this);
    clear();
    addItems(entries);
    setCurrentIndex(-1);
    setEditText(QString());
}

void ChoiceList::clearQuietly() {
    const QSignalBlocker blocker(this);
    clear();
    setEditText(QString());
}

void ChoiceList::setListText(const QString& text) {
    const QSignalBlocker blocker(this);
    setEditText(text);
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
    const bool character = !event->text().isEmpty() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                           event->key() != Qt::Key_Escape;
    if (character && (!m_discardTyping || m_discardTyping())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool ChoiceList::eventFilter(QObject* watched, QEvent* event) {
    // The read-only text part opens the list like the arrow does.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace norix
