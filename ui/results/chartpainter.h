#pragma once
// The drawing of one line chart of the result pages, apart from any window:
// a single data set joined in index order against its x values, a title
// above, two axis titles and the ticks, scaled to fit the data. The result
// pages show it through LineChart; the printed report paints it straight
// onto its page with PaintChart, as vectors, with the same look.
//
// The drawing is a Qt Charts chart, so painting needs a QApplication (no
// window is made).

#include "designrecords.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QChart;
class QFont;
class QLineSeries;
class QPainter;
class QValueAxis;

namespace norix {

class ChartDrawing {
public:
    // Makes the chart with its series and axes. Whoever shows the chart owns
    // it (a QChartView, or the scene PaintChart paints from).
    ChartDrawing();

    QChart* chart() const { return m_chart; }
    QLineSeries* series() const { return m_series; }
    QValueAxis* xAxis() const { return m_xAxis; }
    QValueAxis* yAxis() const { return m_yAxis; }

    // Below this width in pixels of the screen a chart is one of the small
    // overview charts: smaller fonts, fewer ticks.
    static bool isCompact(double widthPixels);
    // Fonts from `base`, margins and marker size of a small or a full chart.
    void setCompact(bool compact, const QFont& base);
    bool compact() const { return m_compact; }

    // The data set drawn: the points that are finite numbers, joined in
    // order, the axes fitted to them. Setting 2 marks every data point (the
    // short curves over the mains range); any other setting draws the plain
    // line. Returns the points drawn.
    QList<QPointF> plot(const QList<QPointF>& points, int setting);

    // The three titles; the chart title wraps at word ends to fit a chart
    // `widthPixels` wide.
    void setTitles(const QString& title, const QString& leftTitle, const QString& bottomTitle,
                   double widthPixels);

private:
    QChart* m_chart;
    QLineSeries* m_series;
    QValueAxis* m_xAxis;
    QValueAxis* m_yAxis;
    bool m_compact = false;
};

// The points of the engine's record as the chart takes them.
QList<QPointF> ChartPoints(const ChartData& data);

// Paints `data` into `target` (in the painter's coordinates) as the result
// pages would show a chart of that physical size on the screen: titles,
// axes with their ticks and labels, the curve. Vector drawing, so a PDF or
// a printer page gets lines and text, not a picture.
void PaintChart(QPainter& painter, const QRectF& target, const ChartData& data);

} // namespace norix
