#include "linechart.h"

#include "twips.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace norix {

LineChart::LineChart(QWidget* parent) : QChartView(parent) {
    // setChart hands the chart QChartView made for itself back to us
    // without deleting it.
    QChart* const madeByTheView = chart();
    setChart(m_drawing.chart());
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
    m_drawn = m_drawing.plot(m_points, setting);
    applyTitles();
}

void LineChart::showData(const ChartData& data) {
    m_points = ChartPoints(data);
    setTitles(QString::fromStdString(data.title), QString::fromStdString(data.leftTitle),
              QString::fromStdString(data.bottomTitle));
    draw(data.setting);
}

void LineChart::applyTitles() {
    m_drawing.setTitles(m_title, m_leftTitle, m_bottomTitle, width());
}

void LineChart::applyCompactness() {
    m_drawing.setCompact(ChartDrawing::isCompact(width()), font());
}

void LineChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    if (ChartDrawing::isCompact(width()) != m_drawing.compact()) {
        applyCompactness();
        draw(m_setting);
    } else {
        applyTitles();
    }
}

void LineChart::layOutChart() {
    m_drawing.chart()->resize(QSizeF(size()));
    setSceneRect(m_drawing.chart()->geometry());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void LineChart::renderOnPage(QPainter& painter, const QPointF& topLeft) {
    if (width() <= 0 || height() <= 0 || !painter.device())
        return;
    if (ChartDrawing::isCompact(width()) != m_drawing.compact()) {
        applyCompactness();
        draw(m_setting);
    }
    layOutChart();
    const double deviceDpiX = painter.device()->logicalDpiX();
    const double deviceDpiY = painter.device()->logicalDpiY();
    const QSizeF onPage(width() * deviceDpiX / LogicalDpiX(),
                        height() * deviceDpiY / LogicalDpiY());
    scene()->render(&painter, QRectF(topLeft, onPage), m_drawing.chart()->geometry(),
                    Qt::IgnoreAspectRatio);
}

} // namespace norix
