#pragma once
// Positions and sizes of the windows are given in twips (1440 per inch).
// One conversion for all of them, at the screen's logical DPI, so a layout
// keeps its proportions on a 96 DPI and on a scaled desktop alike.

#include <QRect>

class QWidget;

namespace norix {

inline constexpr double TwipsPerInch = 1440.0;

// Logical DPI of the primary screen (96 when there is none, as offscreen).
double LogicalDpiX();
double LogicalDpiY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// Places a widget at left/top with width/height, all in twips, in its parent.
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);
// Moves a widget to left/top in twips, keeping its size.
void MoveTwips(QWidget* widget, double left, double top);

// The available screen size, in twips.
double ScreenWidthTwips();
double ScreenHeightTwips();

// A widget's geometry in twips, for layouts that place one control relative
// to another ("50 twips right of ComaPrint").
double LeftTwips(const QWidget* widget);
double TopTwips(const QWidget* widget);
double WidthTwips(const QWidget* widget);
double HeightTwips(const QWidget* widget);

} // namespace norix
