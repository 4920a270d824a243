#include "chartstandin.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace norix {

void PaintChartStandIn(QPainter& painter, const QRectF& target, const ChartData& chart) {
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double line = metrics.height();
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(target);
    painter.drawText(QRectF(target.left(), target.top(), target.width(), line * 1.5),
                     Qt::AlignCenter, QString::fromStdString(chart.title));
    const QRectF plot = target.adjusted(line * 5, line * 2, -line * 2, -line * 3);
    painter.drawText(QRectF(plot.left(), target.bottom() - line * 1.5, plot.width(), line),
                     Qt::AlignCenter, QString::fromStdString(chart.bottomTitle));
    painter.drawText(QRectF(target.left() + line * 0.3, plot.top(), line * 4.5, line * 2),
                     Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(chart.leftTitle));
    painter.drawRect(plot);

    double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
    for (const auto& p : chart.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    if (xMin > xMax) {
        painter.restore();
        return;
    }
    if (xMax == xMin)
        xMax = xMin + 1;
    if (yMax == yMin)
        yMax = yMin + 1;
    const auto at = [&](const ChartPoint& p) {
        return QPointF(plot.left() + (p.x - xMin) / (xMax - xMin) * plot.width(),
                       plot.bottom() - (p.y - yMin) / (yMax - yMin) * plot.height());
    };
    painter.drawText(QRectF(plot.left() - line * 4.8, plot.top(), line * 4.6, line), Qt::AlignRight,
                     QString::number(yMax, 'g', 4));
    painter.drawText(QRectF(plot.left() - line * 4.8, plot.bottom() - line, line * 4.6, line),
                     Qt::AlignRight, QString::number(yMin, 'g', 4));
    painter.drawText(QRectF(plot.left(), plot.bottom(), line * 6, line), Qt::AlignLeft,
                     QString::number(xMin, 'g', 4));
    painter.drawText(QRectF(plot.right() - line * 6, plot.bottom(), line * 6, line), Qt::AlignRight,
                     QString::number(xMax, 'g', 4));

    QPainterPath path;
    bool started = false;
    for (const auto& p : chart.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        if (!started)
            path.moveTo(at(p));
        else
            path.lineTo(at(p));
        started = true;
    }
    painter.setPen(QPen(Qt::blue, 0));
    painter.drawPath(path);
    painter.restore();
}

} // namespace norix
