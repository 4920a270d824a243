#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace norix {

namespace {

QScreen* primaryScreen() {
    return QGuiApplication::primaryScreen();
}

} // namespace

double LogicalDpiX() {
    const QScreen* screen = primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
    const QScreen* screen = primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixelsX(double twips) {
    return static_cast<int>(std::lround(twips * LogicalDpiX() / TwipsPerInch));
}

int TwipsToPixelsY(double twips) {
    return static_cast<int>(std::lround(twips * LogicalDpiY() / TwipsPerInch));
}

double PixelsToTwipsX(int pixels) {
    return pixels * TwipsPerInch / LogicalDpiX();
}
double PixelsToTwipsY(int pixels) {
    return pixels * TwipsPerInch / LogicalDpiY();
}

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top),
                        std::max(0, TwipsToPixelsX(width)), std::max(0, TwipsToPixelsY(height)));
}

void MoveTwips(QWidget* widget, double left, double top) {
    widget->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

double ScreenWidthTwips() {
    const QScreen* screen = primaryScreen();
    return PixelsToTwipsX(screen ? screen->availableGeometry().width() : 1280);
}

double ScreenHeightTwips() {
    const QScreen* screen = primaryScreen();
    return PixelsToTwipsY(screen ? screen->availableGeometry().height() : 1024);
}

double LeftTwips(const QWidget* widget) {
    return PixelsToTwipsX(widget->x());
}
double TopTwips(const QWidget* widget) {
    return PixelsToTwipsY(widget->y());
}
double WidthTwips(const QWidget* widget) {
    return PixelsToTwipsX(widget->width());
}
double HeightTwips(const QWidget* widget) {
    return PixelsToTwipsY(widget->height());
}

} // namespace norix
