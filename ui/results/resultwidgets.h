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

// The grid both numeric result pages share, in twips: rows 350 apart,
// labels at 100, boxes at 2900 (further right only where a label in the
// toolkit's font would reach them), 100 between a label and its box.
inline constexpr double ResultRowPitchTwips = 350;
inline constexpr double ResultLabelLeftTwips = 100;
inline constexpr double ResultBoxLeftTwips = 2900;
inline constexpr double ResultColumnGapTwips = 100;

// Pixel width of a result box: the general form writes up to 15
// significant digits, a sign and a separator (593.616780508098 V), and
// every box shows all of them.
int ResultBoxWidth(const QWidget* page);
// Pixel pitch of the result rows: 350 twips unless the toolkit's boxes are taller.
int ResultRowPitch(int boxHeight);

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
