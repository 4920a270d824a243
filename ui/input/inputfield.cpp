#include "inputfield.h"

#include "designsession.h"
#include "hintbox.h"
#include "inputstate.h"
#include "inputwidgets.h"
#include "shell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace norix {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool classAccepts(KeyClass keys, QChar c) {
    switch (keys) {
    case KeyClass::Any:
        return true;
    case KeyClass::Whole:
        return isAsciiDigit(c);
    case KeyClass::Decimal:
        return isAsciiDigit(c) || c == QLatin1Char('.') || c == QLatin1Char(',');
    }
    return false;
}

// Eats the mouse press that moved the focus out of a refused box, so that
// the control under the pointer does not act on it (a button would click,
// a list would open) while the box keeps the focus. The press is still on
// its way when the refusal ends; the filter is gone after the current event.
class PressSwallower : public QObject {
public:
    explicit PressSwallower(QWidget* window) : QObject(qApp), m_window(window) {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }
    ~PressSwallower() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done)
            return false;
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        m_done = true;
        return true;
    }

private:
    QPointer<QWidget> m_window;
    bool m_done = false;
};

} // namespace

KeyVerdict ClassifyKey(KeyClass keys, const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return KeyVerdict::NotACharacter;
    if (event.key() == Qt::Key_Backspace)
        return KeyVerdict::Accepted;
    if (event.key() == Qt::Key_Delete)
        return KeyVerdict::NotACharacter;
    const QString text = event.text();
    if (text.isEmpty())
        return KeyVerdict::NotACharacter;
    for (const QChar c : text)
        if (!classAccepts(keys, c))
            return KeyVerdict::Refused;
    return KeyVerdict::Accepted;
}

InputField::InputField(QWidget* parent, const QString& objectName, KeyClass keys,
                       FieldContext& context)
    : QLineEdit(QStringLiteral(" "), parent), m_keys(keys), m_context(context) {
    setObjectName(objectName);
    if (keys != KeyClass::Any) {
        // Composed input and dropped text would pass around the key filter.
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setAcceptDrops(false);
    }
    connect(this, &QLineEdit::textChanged, this, [this] {
        switch (m_marks) {
        case Marks::Always:
            m_context.session.setModified(true);
            break;
        case Marks::UnlessRefilled:
            if (!m_context.state.InternalUpdate)
                m_context.session.setModified(true);
            break;
        case Marks::Never:
            break;
        }
    });
}

void InputField::setRange(double lower, std::function<double()> upper, const QString& message) {
    m_range = Range{lower, std::move(upper), false, message};
}

void InputField::setRange(double lower, double upper, const QString& message) {
    setRange(
        lower, [upper] { return upper; }, message);
}

void InputField::setPositiveRange(const QString& message) {
    m_range = Range{0, {}, true, message};
}

std::optional<QString> InputField::refusalFor(const QString& text) const {
    if (!m_range)
        return std::nullopt;
    const std::string typed = text.toStdString();
    if (IsEmptyEntry(typed))
        return std::nullopt;
    const std::optional<double> value = TryToNumber(typed, m_context.locale);
    if (m_keys == KeyClass::Decimal && (!value || NeedsSeparatorRepair(typed, m_context.locale)))
        return SeparatorMessage;
    if (!value)
        return m_range->message;
    if (m_range->positiveOnly)
        return *value <= 0 ? std::optional<QString>(m_range->message) : std::nullopt;
    if (*value < m_range->lower || (m_range->upper && *value > m_range->upper()))
        return m_range->message;
    return std::nullopt;
}

void InputField::keyPressEvent(QKeyEvent* event) {
    switch (ClassifyKey(m_keys, *event)) {
    case KeyVerdict::NotACharacter:
        QLineEdit::keyPressEvent(event);
        return;
    case KeyVerdict::Accepted:
        QLineEdit::keyPressEvent(event);
        emit characterTyped();
        return;
    case KeyVerdict::Refused:
        m_context.shell.beep();
        event->accept();
        return;
    }
}

void InputField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Leaving checks the box however the focus came, also when it was given
    // while the window was not active and so arrives with the activation.
    m_focused = true;
    if (IsWindowFocusReason(event->reason()))
        return;
    if (!m_hint.isEmpty() && m_context.hint)
        m_context.hint->showHint(m_hint);
    emit focusGained();
}

void InputField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (IsWindowFocusReason(event->reason()))
        return;
    const bool hadFocus = std::exchange(m_focused, false);
    // A box being hidden with its page has nothing to check; neither has a
    // box the focus only passed through while a refusal took it back.
    if (!hadFocus || m_context.checksSuspended || !isVisible())
        return;
    leave(event->reason());
}

void InputField::leave(Qt::FocusReason reason) {
    if (!m_range) {
        if (m_leavingEmptiesHint && m_context.hint)
            m_context.hint->emptyText();
        return;
    }
    if (const auto message = refusalFor(text())) {
        refuse(*message, reason);
        return;
    }
    if (m_context.hint)
        m_context.hint->emptyText();
}

void InputField::refuse(const QString& message, Qt::FocusReason reason) {
    m_context.checksSuspended = true;
    // Taken back at once, before the control the focus was going to sees it:
    // its focus-in (hint, preview) never runs.
    setFocus(Qt::OtherFocusReason);
    m_context.shell.beep();
    m_context.shell.message(message, MessageIcon::Exclamation, MessageButtons::Ok);
    FocusAfterMessage(this);
    setSelection(0, static_cast<int>(text().size()));
    m_context.checksSuspended = false;
    if (reason == Qt::MouseFocusReason)
        new PressSwallower(window());
}

void InputField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // A box that still holds its laid-out single blank: what is typed goes
    // before the blank, so the text reads "0.5 ", the form the check accepts,
    // and not " 0.5", which a decimal box would refuse.
    if (text() == QStringLiteral(" ") && event->button() == Qt::LeftButton)
        setCursorPosition(0);
}

} // namespace norix
