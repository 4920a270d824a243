#pragma once
// A drop-down list the user may only pick from (CmbDev, CmbTipoFerr). Its
// text is the program's to set, also to a text that is no entry (an empty
// device box, a stored core name); typed characters are discarded without a
// beep while `discardTyping` says so, and the text cannot be edited with the
// mouse either. Arrow keys and the popup still choose entries.
//
// Filling the list selects nothing and runs no selection handler; selecting
// an entry afterwards, by the user or the program, emits currentIndexChanged
// as a pick does.

#include <QComboBox>

#include <functional>

namespace norix {

class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    ChoiceList(QWidget* parent, const QString& objectName, std::function<bool()> discardTyping);

    // Clears the list and its text and adds `entries` in order, with no entry selected.
    void refill(const QStringList& entries);
    // Empties the list and its text, with no handler run.
    void clearQuietly();
    // The text of the box; selects nothing.
    void setListText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_discardTyping;
};

} // namespace norix
