#include "linechart.h"

#include "twips.h"

#include <QChart>
#include <QCoreApplication>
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

LineChart::LineChart(QWidget* parent) : QChartView(parent) {
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setLocalizeNumbers(true);
    m_chart->setBackgroundRoundness(0);
    // The chart's own background fills the widget, so a printed chart
    // covers exactly its on-screen rectangle.
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);

    m_series = new QLineSeries;
    m_chart->addSeries(m_series);
    m_xAxis = new QValueAxis;
    m_yAxis = new QValueAxis;
    // Localized labels need a precision in the format ("%g" alone shows none).
    for (QValueAxis* axis : {m_xAxis, m_yAxis})
        axis->setLabelFormat(QStringLiteral("%.4g"));
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);
    m_series->attachAxis(m_xAxis);
    m_series->attachAxis(m_yAxis);

    // setChart hands the chart QChartView made for itself back to us
    // without deleting it.
    QChart* const madeByTheView = chart();
    setChart(m_chart);
    delete madeByTheView;
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    applyCompactness();
    draw(0);
}

void LineChart::setPointCount(int count) {
    m_points.resize(std::max(0, count));
}

void LineChart::setPoint(int index, double x, double y) {
    if (index < 1 || index > m_points.size())
        return;
    m_points[index - 1] = QPointF(x, y);
}

QPointF LineChart::point(int index) const {
    if (index < 1 || index > m_points.size())
        return {};
    return m_points[index - 1];
}

void LineChart::setTitles(const QString& title, const QString& leftTitle,
                          const QString& bottomTitle) {
    m_title = title;
    m_leftTitle = leftTitle;
    m_bottomTitle = bottomTitle;
}

void LineChart::draw(int setting) {
    m_setting = setting;
    m_drawn.clear();
    m_drawn.reserve(m_points.size());
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    for (const QPointF& p : m_points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        if (m_drawn.isEmpty()) {
            lowX = highX = p.x();
            lowY = highY = p.y();
        } else {
            lowX = std::min(lowX, p.x());
            highX = std::max(highX, p.x());
            lowY = std::min(lowY, p.y());
            highY = std::max(highY, p.y());
        }
        m_drawn << p;
    }
    m_series->replace(m_drawn);
    m_series->setPointsVisible(setting == 2);

    // The x axis spans exactly the data (a mains range, one switching
    // period) with ticks at round values; the y axis is widened to round
    // values at both ends.
    const Range xRange = m_drawn.isEmpty() ? Range{} : widened(lowX, highX);
    const Range yRange = m_drawn.isEmpty() ? Range{} : widened(lowY, highY);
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
    applyTitles();
}

void LineChart::showData(const ChartData& data) {
    const int count = static_cast<int>(data.points.size());
    setPointCount(count);
    for (int i = 0; i < count; ++i)
        setPoint(i + 1, data.points[i].x, data.points[i].y);
    setTitles(QString::fromStdString(data.title), QString::fromStdString(data.leftTitle),
              QString::fromStdString(data.bottomTitle));
    draw(data.setting);
}

void LineChart::applyTitles() {
    const QMargins margins = m_chart->margins();
    const double room = width() - margins.left() - margins.right() - 8;
    m_chart->setTitle(wrappedTitle(m_title, m_chart->titleFont(), room));
    m_xAxis->setTitleText(m_bottomTitle.toHtmlEscaped());
    m_yAxis->setTitleText(m_leftTitle.toHtmlEscaped());
}

void LineChart::applyCompactness() {
    m_compact = width() < CompactWidthPx;
    QFont titleFont = font();
    titleFont.setPointSizeF(m_compact ? CompactTitlePt : TitlePt);
    titleFont.setBold(!m_compact);
    m_chart->setTitleFont(titleFont);
    QFont labelFont = font();
    labelFont.setPointSizeF(m_compact ? CompactLabelPt : LabelPt);
    for (QValueAxis* axis : {m_xAxis, m_yAxis}) {
        axis->setLabelsFont(labelFont);
        axis->setTitleFont(labelFont);
    }
    m_chart->setMargins(m_compact ? QMargins(2, 2, 2, 2) : QMargins(10, 6, 10, 6));
    m_series->setMarkerSize(m_compact ? 2.0 : 4.0);
}

void LineChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    const bool compact = width() < CompactWidthPx;
    if (compact != m_compact) {
        applyCompactness();
        draw(m_setting);
    } else {
        applyTitles();
    }
}

void LineChart::layOutChart() {
    m_chart->resize(QSizeF(size()));
    setSceneRect(m_chart->geometry());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void LineChart::renderOnPage(QPainter& painter, const QPointF& topLeft) {
    if (width() <= 0 || height() <= 0 || !painter.device())
        return;
    if ((width() < CompactWidthPx) != m_compact) {
        applyCompactness();
        draw(m_setting);
    }
    layOutChart();
    const double deviceDpiX = painter.device()->logicalDpiX();
    const double deviceDpiY = painter.device()->logicalDpiY();
    const QSizeF onPage(width() * deviceDpiX / LogicalDpiX(),
                        height() * deviceDpiY / LogicalDpiY());
    scene()->render(&painter, QRectF(topLeft, onPage), m_chart->geometry(), Qt::IgnoreAspectRatio);
}

} // namespace norix
