#pragma once
// One line chart of the result pages on the screen: the view of a
// ChartDrawing (chartpainter.h), which draws the data set, the titles and
// the axes. The callers fill it in a fixed order (point count, points,
// titles, draw); what they set stays until they set it again.

#include "chartpainter.h"
#include "designrecords.h"

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace norix {

class LineChart : public QChartView {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);

    // Number of points of the data set; new points start at (0, 0).
    void setPointCount(int count);
    // Point `index` runs from 1 to the point count; an index outside is ignored.
    void setPoint(int index, double x, double y);
    void setTitles(const QString& title, const QString& leftTitle, const QString& bottomTitle);
    // Shows the data now held (ChartDrawing::plot): setting 2 marks every
    // data point, any other draws the plain line; points that are not finite
    // numbers are left out of the line and of the scaling.
    void draw(int setting);

    // Point count, points, titles and draw, from the engine's record.
    void showData(const ChartData& data);

    // Paints the chart as vector graphics at its on-screen size (converted
    // to the resolution of the painter's device, a printer page for
    // instance), its top left corner at `topLeft` in device units. Works for
    // a hidden chart too, at the size it was last given.
    void renderOnPage(QPainter& painter, const QPointF& topLeft);

    int pointCount() const { return static_cast<int>(m_points.size()); }
    QPointF point(int index) const; // 1-based; (0, 0) outside
    QString title() const { return m_title; }
    QString leftTitle() const { return m_leftTitle; }
    QString bottomTitle() const { return m_bottomTitle; }
    int setting() const { return m_setting; }
    // What the last draw put on screen.
    const QList<QPointF>& drawnPoints() const { return m_drawn; }
    QValueAxis* xAxis() const { return m_drawing.xAxis(); }
    QValueAxis* yAxis() const { return m_drawing.yAxis(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTitles();
    void applyCompactness();
    void layOutChart();

    ChartDrawing m_drawing; // its chart is the view's, deleted with the view's scene

    QList<QPointF> m_points;
    QList<QPointF> m_drawn;
    QString m_title, m_leftTitle, m_bottomTitle;
    int m_setting = 0;
};

} // namespace norix
