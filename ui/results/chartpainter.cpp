#include "chartpainter.h"

#include "twips.h"

#include <QApplication>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPaintDevice>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace norix {

namespace {

// Below this width (pixels) the chart is one of the small overview charts
// (2600 twips, about 170 px at 96 DPI): smaller fonts, fewer ticks.
constexpr int CompactWidthPx = 320;

constexpr double CompactTitlePt = 7.0;
constexpr double CompactLabelPt = 6.5;
constexpr double TitlePt = 9.5;
constexpr double LabelPt = 8.0;

// Greedy word wrap to the given width; the chart title is rich text, so
// every line is escaped and the lines are joined with <br>.
QString wrappedTitle(const QString& text, const QFont& font, double width) {
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(text) <= width)
        return text.toHtmlEscaped();
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines << line;
    for (QString& each : lines)
        each = each.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

struct Range {
    double low = 0.0;
    double high = 1.0;
};

// A curve that is constant in theory (the reset time in discontinuous mode
// is the same at every mains voltage) still varies in its last digits; a
// spread below this fraction of its size is drawn flat.
constexpr double FlatSpread = 1e-9;

// A flat range (one point, or a constant curve) is widened so the line
// shows inside the plot instead of on its edge.
Range widened(double low, double high) {
    const double size = std::max(std::abs(low), std::abs(high));
    if (high - low > FlatSpread * size)
        return {low, high};
    const double middle = (low + high) / 2;
    const double pad = size == 0.0 ? 1.0 : size * 0.1;
    return {middle - pad, middle + pad};
}

// The smallest step of 1, 2, 2.5 or 5 times a power of ten that cuts the
// span into at most `intervals` pieces.
double niceStep(double span, int intervals) {
    const double raw = span / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double multiple : {1.0, 2.0, 2.5, 5.0})
        if (multiple * magnitude >= raw * (1 - 1e-9))
            return multiple * magnitude;
    return 10 * magnitude;
}

// Quotients a hair past a whole number from rounding still count as that number.
constexpr double QuotientSlack = 1e-9;

} // namespace

ChartDrawing::ChartDrawing()
    : m_chart(new QChart), m_series(new QLineSeries), m_xAxis(new QValueAxis),
      m_yAxis(new QValueAxis) {
    m_chart->legend()->hide();
    m_chart->setLocalizeNumbers(true);
    m_chart->setBackgroundRoundness(0);
    // The chart's own background fills its rectangle, so a printed chart
    // covers exactly the place it is given.
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);

    m_chart->addSeries(m_series);
    // Localized labels need a precision in the format ("%g" alone shows none).
    for (QValueAxis* axis : {m_xAxis, m_yAxis})
        axis->setLabelFormat(QStringLiteral("%.4g"));
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    m_series->attachAxis(m_xAxis);
    m_series->attachAxis(m_yAxis);
}

bool ChartDrawing::isCompact(double widthPixels) {
    return widthPixels < CompactWidthPx;
}

void ChartDrawing::setCompact(bool compact, const QFont& base) {
    m_compact = compact;
    QFont titleFont = base;
    titleFont.setPointSizeF(m_compact ? CompactTitlePt : TitlePt);
    titleFont.setBold(!m_compact);
    m_chart->setTitleFont(titleFont);
    QFont labelFont = base;
    labelFont.setPointSizeF(m_compact ? CompactLabelPt : LabelPt);
    for (QValueAxis* axis : {m_xAxis, m_yAxis}) {
        axis->setLabelsFont(labelFont);
        axis->setTitleFont(labelFont);
    }
    m_chart->setMargins(m_compact ? QMargins(2, 2, 2, 2) : QMargins(10, 6, 10, 6));
    m_series->setMarkerSize(m_compact ? 2.0 : 4.0);
}

QList<QPointF> ChartDrawing::plot(const QList<QPointF>& points, int setting) {
    QList<QPointF> drawn;
    drawn.reserve(points.size());
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        if (drawn.isEmpty()) {
            lowX = highX = p.x();
            lowY = highY = p.y();
        } else {
            lowX = std::min(lowX, p.x());
            highX = std::max(highX, p.x());
            lowY = std::min(lowY, p.y());
            highY = std::max(highY, p.y());
        }
        drawn << p;
    }
    m_series->replace(drawn);
    m_series->setPointsVisible(setting == 2);

    // The x axis spans exactly the data (a mains range, one switching
    // period) with ticks at round values; the y axis is widened to round
    // values at both ends.
    const Range xRange = drawn.isEmpty() ? Range{} : widened(lowX, highX);
    const Range yRange = drawn.isEmpty() ? Range{} : widened(lowY, highY);
    const double xStep = niceStep(xRange.high - xRange.low, m_compact ? 3 : 8);
    // Fixed ticks while the range changes: the old interval on the new range
    // could ask for millions of ticks (seconds after volts).
    m_xAxis->setTickType(QValueAxis::TicksFixed);
    m_xAxis->setRange(xRange.low, xRange.high);
    m_xAxis->setTickAnchor(0.0);
    m_xAxis->setTickInterval(xStep);
    m_xAxis->setTickType(QValueAxis::TicksDynamic);

    const double yStep = niceStep(yRange.high - yRange.low, m_compact ? 4 : 6);
    const double yLow = yStep * std::floor(yRange.low / yStep + QuotientSlack);
    const double yHigh = yStep * std::ceil(yRange.high / yStep - QuotientSlack);
    m_yAxis->setRange(yLow, yHigh);
    m_yAxis->setTickType(QValueAxis::TicksFixed);
    m_yAxis->setTickCount(static_cast<int>(std::lround((yHigh - yLow) / yStep)) + 1);
    return drawn;
}

void ChartDrawing::setTitles(const QString& title, const QString& leftTitle,
                             const QString& bottomTitle, double widthPixels) {
    const QMargins margins = m_chart->margins();
    const double room = widthPixels - margins.left() - margins.right() - 8;
    m_chart->setTitle(wrappedTitle(title, m_chart->titleFont(), room));
    m_xAxis->setTitleText(bottomTitle.toHtmlEscaped());
    m_yAxis->setTitleText(leftTitle.toHtmlEscaped());
}

QList<QPointF> ChartPoints(const ChartData& data) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(data.points.size()));
    for (const ChartPoint& p : data.points)
        points << QPointF(p.x, p.y);
    return points;
}

void PaintChart(QPainter& painter, const QRectF& target, const ChartData& data) {
    const QPaintDevice* device = painter.device();
    if (!device || target.isEmpty())
        return;
    // The chart is laid out at the size it would have on the screen, so
    // fonts, ticks and margins come out as there, then scaled into place.
    const QRectF onDevice = painter.deviceTransform().mapRect(target);
    const QSizeF size(onDevice.width() * LogicalDpiX() / device->logicalDpiX(),
                      onDevice.height() * LogicalDpiY() / device->logicalDpiY());
    if (size.width() < 1 || size.height() < 1)
        return;

    QGraphicsScene scene; // owns the chart from here on
    ChartDrawing drawing;
    scene.addItem(drawing.chart());
    drawing.setCompact(ChartDrawing::isCompact(size.width()), QApplication::font());
    drawing.plot(ChartPoints(data), data.setting);
    drawing.setTitles(QString::fromStdString(data.title), QString::fromStdString(data.leftTitle),
                      QString::fromStdString(data.bottomTitle), size.width());
    drawing.chart()->resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, target, drawing.chart()->geometry(), Qt::IgnoreAspectRatio);
    painter.restore();
}

} // namespace norix
