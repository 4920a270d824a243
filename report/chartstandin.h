#pragma once
// A plain line chart for the report until the result pages' chart painter
// takes its place: frame, title, axis titles, the range of each axis and
// the curve.

#include "designrecords.h"

#include <QRectF>

class QPainter;

namespace norix {

void PaintChartStandIn(QPainter& painter, const QRectF& target, const ChartData& chart);

} // namespace norix
