#pragma once
// Colours and labels every page uses: the background of a box in every
// colour group (so a locked or inactive box shows it too), the text colour
// of a label, and a label with its box as buddy, so that a screen reader
// and desktop automation find the box by its caption.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace norix {

void SetBoxColour(QWidget* box, const QColor& colour);
QColor BoxColour(const QWidget* box);
void SetTextColour(QWidget* widget, const QColor& colour);
QColor TextColour(const QWidget* widget);

// A plain-text label named `objectName`, sized to its text, whose buddy is `buddy`.
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  QWidget* buddy = nullptr);

} // namespace norix
