#pragma once
// Small pieces the input pages share: focus hooks that follow the field
// convention (a window losing or regaining activation, or a list opening
// its popup, is no move of the focus between controls), labels with their
// buddy, the background colour of a box, and the row pitch of the pages.

#include "widgetstyle.h"

#include <QColor>
#include <QObject>
#include <functional>

class QLabel;
class QWidget;

namespace norix {

inline const QColor HintYellow{255, 255, 0};
inline const QColor SuggestedGradeGreen{0, 255, 0};
inline const QColor ForcedGradeWhite{255, 255, 255};
inline const QColor SuggestedLabelBlack{0, 0, 0};
inline const QColor ForcedLabelBlue{0, 0, 255};

// True for the reasons that do not move the focus between the window's own
// controls: the window deactivated or reactivated, a popup or the menu bar.
bool IsWindowFocusReason(int reason);

// Runs `gained` / `lost` when `widget` gets or loses the focus between
// controls (IsWindowFocusReason excluded). Either may be empty.
void OnFocus(QWidget* widget, std::function<void()> gained, std::function<void()> lost = {});

// The focus to `widget` once a message box has closed, the window
// activated again first where no window manager does it.
void FocusAfterMessage(QWidget* widget);

// Twips between the tops of two rows laid out `nominal` apart: `nominal`,
// or the toolkit's box height plus a small gap where its boxes are taller,
// so that neighbouring rows never overlap.
double RowPitchTwips(double nominal, const QWidget* sampleBox);

// Width in twips of a widget at its own size hint.
double HintWidthTwips(const QWidget* widget);
double HintHeightTwips(const QWidget* widget);

class FocusHook : public QObject {
public:
    FocusHook(QObject* parent, std::function<void()> gained, std::function<void()> lost);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_gained;
    std::function<void()> m_lost;
};

} // namespace norix
