// The chart component: what the callers set stays, the drawing fits the
// data, and the chart paints itself as vectors at its on-screen size.

#include "chartpainter.h"
#include "linechart.h"
#include "twips.h"

#include <QBuffer>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define NORIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORIX_ASAN 1
#endif
#endif
#ifdef NORIX_ASAN
// From the sanitizer runtime (not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace norix;

namespace {

// Tick labels show four significant digits, so neighbouring ticks must be
// further apart than a few parts in ten thousand of the axis size.
constexpr double LabelResolution = 1e-3;
// More ticks than this would crowd even a full-width chart.
constexpr int MostTicks = 10;

// The painted chart fills its rectangle; antialiased edges may spill or
// fall short by a pixel or two at the higher resolution.
constexpr int EdgePixels = 3;

bool axisHolds(const QValueAxis* axis, double value) {
    return axis->min() <= value && value <= axis->max();
}

QRect paintedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// Bytes the program holds on the heap now.
std::size_t heapInUse() {
#ifdef NORIX_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

class TestLineChart : public QObject {
    Q_OBJECT
private slots:
    void keepsWhatTheCallersSet();
    void drawFitsTheAxesToTheData_data();
    void drawFitsTheAxesToTheData();
    void showDataFollowsTheRecord();
    void rendersAtItsOnScreenSize_data();
    void rendersAtItsOnScreenSize();
    void rendersOntoAPdfPageAsVectors();
    void givesBackItsMemory();
    void painterDrawsWhatTheScreenShows_data();
    void painterDrawsWhatTheScreenShows();
    void painterFillsItsRectangleUnderAnyTransform();
};

void TestLineChart::keepsWhatTheCallersSet() {
    LineChart chart;
    chart.setPointCount(3);
    chart.setPoint(1, 85, 40);
    chart.setPoint(3, 95, 30);
    chart.setPoint(0, 1, 1); // outside 1..3: ignored
    chart.setPoint(4, 1, 1);
    chart.setTitles(QStringLiteral("Duty cycle vs Vmains"), QStringLiteral("%"),
                    QStringLiteral("Vmains (V)"));
    chart.draw(2);
    QCOMPARE(chart.pointCount(), 3);
    QCOMPARE(chart.point(1), QPointF(85, 40));
    QCOMPARE(chart.point(2), QPointF(0, 0));
    QCOMPARE(chart.point(3), QPointF(95, 30));
    QCOMPARE(chart.point(4), QPointF(0, 0));
    QCOMPARE(chart.title(), QStringLiteral("Duty cycle vs Vmains"));
    QCOMPARE(chart.leftTitle(), QStringLiteral("%"));
    QCOMPARE(chart.bottomTitle(), QStringLiteral("Vmains (V)"));
    QCOMPARE(chart.yAxis()->titleText(), QStringLiteral("%"));
    QCOMPARE(chart.xAxis()->titleText(), QStringLiteral("Vmains (V)"));
    QVERIFY(chart.chart()->title().contains(QStringLiteral("Duty cycle vs Vmains")));
    QCOMPARE(chart.drawnPoints().size(), 3);
    auto* series = qobject_cast<QLineSeries*>(chart.chart()->series().first());
    QVERIFY(series->pointsVisible());

    // Data and titles stay until set again; a new draw setting is only a look.
    chart.draw(3);
    QCOMPARE(chart.point(3), QPointF(95, 30));
    QCOMPARE(chart.title(), QStringLiteral("Duty cycle vs Vmains"));
    QVERIFY(!series->pointsVisible());
    QCOMPARE(chart.setting(), 3);

    // Shrinking the point count drops the points past the end.
    chart.setPointCount(1);
    chart.draw(3);
    QCOMPARE(series->count(), 1);
}

void TestLineChart::drawFitsTheAxesToTheData_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<int>("drawn");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("curve over the mains range")
        << QList<QPointF>{{85, 48.2}, {90, 46.1}, {300, 14.9}} << 3;
    QTest::newRow("current over one period in seconds")
        << QList<QPointF>{{0, 0.1}, {4.9e-6, 0.82}, {5e-6, 0}, {5.9e-6, 0}} << 4;
    QTest::newRow("constant curve") << QList<QPointF>{{85, 0.13}, {90, 0.13}} << 2;
    QTest::newRow("constant zero") << QList<QPointF>{{85, 0}, {90, 0}} << 2;
    QTest::newRow("constant but for the last digits") << QList<QPointF>{{85, 3.3333333333333335},
                                                                        {90, 3.333333333333333},
                                                                        {95, 3.3333333333333339}}
                                                      << 3;
    QTest::newRow("one point") << QList<QPointF>{{120, 3}} << 1;
    QTest::newRow("failed points left out")
        << QList<QPointF>{{85, 2}, {90, nan}, {inf, 1}, {100, 4}} << 2;
    QTest::newRow("no points") << QList<QPointF>{} << 0;
}

void TestLineChart::drawFitsTheAxesToTheData() {
    QFETCH(QList<QPointF>, points);
    QFETCH(int, drawn);
    for (const QSize size : {QSize(173, 167), QSize(1200, 300)}) {
        LineChart chart;
        chart.resize(size);
        chart.setPointCount(static_cast<int>(points.size()));
        for (int i = 0; i < points.size(); ++i)
            chart.setPoint(i + 1, points[i].x(), points[i].y());
        chart.draw(3);
        QCOMPARE(chart.drawnPoints().size(), drawn);
        QVERIFY(chart.xAxis()->max() > chart.xAxis()->min());
        QVERIFY(chart.yAxis()->max() > chart.yAxis()->min());
        // Every tick label can differ from its neighbours at the label precision.
        const double yStep =
            (chart.yAxis()->max() - chart.yAxis()->min()) / (chart.yAxis()->tickCount() - 1);
        QVERIFY2(yStep > LabelResolution * std::max(std::abs(chart.yAxis()->max()),
                                                    std::abs(chart.yAxis()->min())),
                 qPrintable(QString::number(yStep)));
        QVERIFY(chart.yAxis()->tickCount() <= MostTicks);
        for (const QPointF& p : chart.drawnPoints()) {
            QVERIFY(axisHolds(chart.xAxis(), p.x()));
            QVERIFY(axisHolds(chart.yAxis(), p.y()));
        }
    }
}

void TestLineChart::showDataFollowsTheRecord() {
    ChartData data;
    data.points = {{0.04, 5}, {0.08, 380}, {0.12, 196}};
    data.title = "Drain Voltage shape @ Vmains = 85 V";
    data.leftTitle = "V";
    data.bottomTitle = "Time (usec)";
    data.setting = 3;
    LineChart chart;
    chart.resize(173, 167);
    chart.showData(data);
    QCOMPARE(chart.pointCount(), 3);
    QCOMPARE(chart.point(2), QPointF(0.08, 380));
    QCOMPARE(chart.title(), QStringLiteral("Drain Voltage shape @ Vmains = 85 V"));
    QCOMPARE(chart.setting(), 3);
    // A title wider than a small chart is wrapped, never cut: every word is kept.
    const QString shown = chart.chart()->title();
    for (const QString& word : chart.title().split(QLatin1Char(' ')))
        QVERIFY2(shown.contains(word), qPrintable(word));
}

void TestLineChart::rendersAtItsOnScreenSize_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("on screen") << true;
    QTest::newRow("hidden, resized while hidden") << false;
}

void TestLineChart::rendersAtItsOnScreenSize() {
    QFETCH(bool, shown);
    QWidget frame;
    frame.resize(1000, 600);
    LineChart chart(&frame);
    chart.setPointCount(2);
    chart.setPoint(1, 85, 1);
    chart.setPoint(2, 300, 2);
    chart.draw(3);
    if (shown) {
        frame.show();
        chart.resize(300, 200);
    } else {
        chart.hide();
        frame.show();
        chart.resize(300, 200);
    }
    // A page at twice the screen's resolution gets the chart at twice the pixels.
    const double factor = 2.0;
    QImage page(1000, 700, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    const int dotsPerMeter = static_cast<int>(std::lround(LogicalDpiX() * factor / 0.0254));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(static_cast<int>(std::lround(LogicalDpiY() * factor / 0.0254)));
    {
        QPainter painter(&page);
        chart.renderOnPage(painter, QPointF(20, 30));
    }
    const QRect area = paintedArea(page);
    QVERIFY2(std::abs(area.left() - 20) <= EdgePixels, qPrintable(QString::number(area.left())));
    QVERIFY2(std::abs(area.top() - 30) <= EdgePixels, qPrintable(QString::number(area.top())));
    QVERIFY2(std::abs(area.width() - 600) <= EdgePixels, qPrintable(QString::number(area.width())));
    QVERIFY2(std::abs(area.height() - 400) <= EdgePixels,
             qPrintable(QString::number(area.height())));
    QCOMPARE(chart.isVisible(), shown);
}

void TestLineChart::rendersOntoAPdfPageAsVectors() {
    LineChart chart;
    chart.resize(600, 300);
    chart.setPointCount(44);
    for (int i = 1; i <= 44; ++i)
        chart.setPoint(i, 80 + 5 * i, std::sqrt(i));
    chart.setTitles(QStringLiteral("Primary Irms current vs Vmains"), QStringLiteral("A"),
                    QStringLiteral("Vmains (V)"));
    chart.draw(3);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        QPainter painter(&writer);
        chart.renderOnPage(painter, QPointF(0, 1000));
    }
    const QByteArray bytes = pdf.data();
    QVERIFY(bytes.startsWith("%PDF"));
    // Lines and text, no picture of the chart: the page holds no image object.
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(!bytes.contains("/Subtype/Image"));
    QVERIFY(bytes.contains("/Font"));
}

// Every main window makes eight charts; what one of them keeps after it is
// gone (a chart of Qt's own is some 16 KB) adds up over a session.
void TestLineChart::givesBackItsMemory() {
    const auto makeAndDrop = [] {
        auto chart = std::make_unique<LineChart>();
        chart->resize(400, 300);
        chart->setPointCount(3);
        chart->setPoint(1, 1, 1);
        chart->setPoint(2, 2, 4);
        chart->setPoint(3, 3, 9);
        chart->draw(2);
        chart->grab();
    };
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    // Qt's font, style and theme caches fill on first use.
    for (int i = 0; i < 10; ++i)
        makeAndDrop();
    settle();
    constexpr int Rounds = 40;
    const std::size_t before = heapInUse();
    for (int i = 0; i < Rounds; ++i)
        makeAndDrop();
    settle();
    const std::size_t after = heapInUse();
    const double perChart = after > before ? double(after - before) / Rounds : 0.0;
    // Caches still settling may keep a little; the chart itself is far more.
    QVERIFY2(perChart < 4096, qPrintable(QStringLiteral("%1 bytes kept per chart").arg(perChart)));
}

namespace {

ChartData dutyCurve() {
    ChartData data;
    for (int i = 0; i < 44; ++i)
        data.points.push_back({85.0 + 5 * i, 48.0 - 0.8 * i});
    data.title = "Duty cycle vs Vmains";
    data.leftTitle = "%";
    data.bottomTitle = "Vmains (V)";
    data.setting = 2;
    return data;
}

QImage blankImage(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void TestLineChart::painterDrawsWhatTheScreenShows_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("overview chart") << QSize(173, 167);
    QTest::newRow("single chart") << QSize(900, 420);
}

// The report paints the charts without the result pages: the same fonts,
// ticks, titles and curve as the chart on the screen at that size.
void TestLineChart::painterDrawsWhatTheScreenShows() {
    QFETCH(QSize, size);
    const ChartData data = dutyCurve();
    LineChart chart;
    chart.resize(size);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.showData(data);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage screen = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(screen.size(), size);
    QImage painted = blankImage(size);
    {
        QPainter painter(&painted);
        PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    }
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            differing += screen.pixel(x, y) != painted.pixel(x, y);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void TestLineChart::painterFillsItsRectangleUnderAnyTransform() {
    const ChartData data = dutyCurve();
    // A page at three times the screen's resolution, drawn in twips-like
    // units through a scaling painter: the chart lands in its rectangle.
    const double factor = 3.0;
    QImage page = blankImage(QSize(2400, 1500));
    page.setDotsPerMeterX(static_cast<int>(std::lround(LogicalDpiX() * factor / 0.0254)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(LogicalDpiY() * factor / 0.0254)));
    {
        QPainter painter(&page);
        painter.scale(0.5, 0.5);
        PaintChart(painter, QRectF(400, 600, 3600, 2000), data);
    }
    const QRect area = paintedArea(page);
    QVERIFY2(std::abs(area.left() - 200) <= EdgePixels, qPrintable(QString::number(area.left())));
    QVERIFY2(std::abs(area.top() - 300) <= EdgePixels, qPrintable(QString::number(area.top())));
    QVERIFY2(std::abs(area.width() - 1800) <= EdgePixels,
             qPrintable(QString::number(area.width())));
    QVERIFY2(std::abs(area.height() - 1000) <= EdgePixels,
             qPrintable(QString::number(area.height())));

    // On a PDF page: lines and text, no picture of the chart.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        QPainter painter(&writer);
        PaintChart(painter, QRectF(0, 1000, 7000, 3500), data);
        PaintChart(painter, QRectF(0, 5000, 0, 3500), data); // nothing to paint into
    }
    const QByteArray bytes = pdf.data();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(!bytes.contains("/Subtype/Image"));
    QVERIFY(bytes.contains("/Font"));
}

QTEST_MAIN(TestLineChart)
#include "test_linechart.moc"
