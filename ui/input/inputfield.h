#pragma once
// An input box of the input pages with the four behaviours of a field: the
// key filter of its class (a refused character beeps and is discarded), its
// hint in the hint box on gaining the focus, the range check on leaving
// (a refused value keeps the focus, selected, until it is corrected or
// emptied), and the change hook that marks the project modified.
//
// The box holds the text exactly as typed; the check reads it with ToNumber
// in the window's locale and never changes it.

#include "inputfields.h"
#include "numbers.h"
#include "usertexts.h"

#include <QLineEdit>

#include <functional>
#include <optional>

class QKeyEvent;

namespace norix {

class DesignSession;
class HintBox;
class Shell;
struct InputWindowState;

// What the fields of one window share.
struct FieldContext {
    Shell& shell;
    NumberLocale locale;
    InputWindowState& state;
    DesignSession& session; // the open project: its modified flag and RestoreChoices
    HintBox* hint = nullptr;
    // True while a refusal is on screen, and while the window goes away: the
    // focus moves made meanwhile check nothing.
    bool checksSuspended = false;
};

inline const QString SeparatorMessage = QString::fromLatin1(texts::DecimalSeparator);

enum class KeyVerdict {
    NotACharacter, // navigation, editing shortcuts, Delete: the box handles them
    Accepted,
    Refused,
};

// A key event as the filter of a class sees it. Backspace is a character
// (code 8), Enter (13) and Escape (27) are characters a number box refuses.
KeyVerdict ClassifyKey(KeyClass keys, const QKeyEvent& event);

class InputField : public QLineEdit {
    Q_OBJECT
public:
    InputField(QWidget* parent, const QString& objectName, KeyClass keys, FieldContext& context);

    KeyClass keyClass() const { return m_keys; }

    // Shown in the hint box when the box gets the focus.
    void setHint(const QString& hint) { m_hint = hint; }
    const QString& hint() const { return m_hint; }

    // Checked on leaving, bounds inclusive; `upper` is read at the moment of
    // the check (the device limit follows the device list).
    void setRange(double lower, std::function<double()> upper, const QString& message);
    void setRange(double lower, double upper, const QString& message);
    // Refuses 0 and less; no upper bound.
    void setPositiveRange(const QString& message);
    // Leaving a box without a range empties the hint box text.
    void setLeavingEmptiesHint(bool empties) { m_leavingEmptiesHint = empties; }
    // Whether a change marks the project modified; "unless refilled" reads
    // InternalUpdate at the change.
    void setMarks(Marks marks) { m_marks = marks; }

    // The message that leaving the box with `text` gives, or none: an empty
    // text ("" or " ") passes; a decimal box refuses a text that is not in
    // the general form of its value (the separator message) before its
    // bounds; a whole-number text that cannot be read (pasted letters) is
    // out of range.
    std::optional<QString> refusalFor(const QString& text) const;

signals:
    void focusGained();
    // A character passed the key filter (Backspace included).
    void characterTyped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Range {
        double lower = 0;
        std::function<double()> upper; // empty: no upper bound
        bool positiveOnly = false;
        QString message;
    };

    void leave(Qt::FocusReason reason);
    void refuse(const QString& message, Qt::FocusReason reason);

    KeyClass m_keys;
    FieldContext& m_context;
    QString m_hint;
    std::optional<Range> m_range;
    bool m_leavingEmptiesHint = false;
    Marks m_marks = Marks::Always;
    // Set by a focus-in between controls: a box that got no focus-in (the
    // focus was taken back by a refusal before it arrived) has nothing to check.
    bool m_focused = false;
};

} // namespace norix
