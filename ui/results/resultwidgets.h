#pragma once
// Small pieces the result pages share: the box colours, a locked result box
// with its label as buddy (so a screen reader reads the label with the
// value), and the key filter of the pick-only lists.

#include "widgetstyle.h"

#include <QColor>
#include <QObject>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace norix {

inline const QColor ResultYellow{255, 255, 0};
inline const QColor LimitRed{255, 0, 0};
inline const QColor OperationModeYellow{255, 255, 192};
inline const QColor NoteGreen{192, 255, 192};

// A locked result box named `objectName`, yellow.
QLineEdit* makeResultBox(QWidget* parent, const QString& objectName);

// The result frames start at the window's left edge under the tool buttons
// (1300 twips from the left in result mode); a caption at the left would
// run under them, so it stands in the middle of the frame's top edge.
void centreResultFrameCaption(QGroupBox* frame);

// A list the user may only pick from: every typed key is discarded without a
// beep (Tab, Backtab and the keys that open the list still work), and its
// text cannot be edited by mouse either. `onFocusLost` runs when the list
// loses the focus.
void makePickOnly(QComboBox* list, std::function<void()> onFocusLost = {});

// The event filter behind makePickOnly.
class PickOnlyFilter : public QObject {
public:
    PickOnlyFilter(QObject* parent, std::function<void()> onFocusLost);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onFocusLost;
};

} // namespace norix
