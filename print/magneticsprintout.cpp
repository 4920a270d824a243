#include "magneticsprintout.h"

#include "reportpages.h"
#include "usertexts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace norix {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

const QColor PrimaryColour(120, 160, 230);
const QColor SecondaryColour(120, 200, 120);
const QColor AuxiliaryColour(240, 180, 90);
const QColor TapeColour(250, 240, 150);
const QColor MarginColour(200, 200, 200);
const QColor LowColour(70, 110, 190);
const QColor HighColour(220, 120, 60);

QColor windingColour(int winding) {
    switch (winding) {
    case 0:
        return PrimaryColour;
    case 1:
        return SecondaryColour;
    default:
        return AuxiliaryColour;
    }
}

// A font whose height is `share` of the drawing's height, in the painter's
// device units, so the screen, a printer and a PDF get the same proportions.
QFont scaledFont(const QPainter& painter, double pixels) {
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

// Page layout, twips.
constexpr double LogoRightMargin = 1000;
constexpr double PageNumberLeftOfCentre = 500;
constexpr double HeadingBelowLogo = 100;
constexpr int HeadingColumn = 5;
constexpr double DrawingBelowLogo = 900;
constexpr double DrawingHeight = 3600;
constexpr double SheetPoints = 8;
constexpr double ColumnGap = 300;

void pageHeader(PagePrinter& printer, const MagneticsPageData& page, const QString& heading) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    const PrintPicture& logo = page.logo;
    printer.paintPicture(logo, printer.width() - logo.widthTwips() - LogoRightMargin, 0);
    if (page.pageNumber) {
        printer.setFontSize(10);
        printer.setFontBold(false);
        printer.setCurrentX(printer.width() / 2 - PageNumberLeftOfCentre);
        printer.print(q(PageNumberText(*page.pageNumber, page.locale)));
    }
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.setCurrentY(logo.heightTwips() + HeadingBelowLogo);
    printer.newLine();
    printer.tab(HeadingColumn);
    printer.printFitted(heading, 8);
}

void endPage(PagePrinter& printer) {
    printer.setFontSize(10);
    printer.setFontBold(false);
    printer.newPage();
    printer.endDoc();
}

} // namespace

void PaintWindingStack(QPainter& painter, const QRectF& target, const TransformerConstruction& t) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    // Text scaled to the drawing, so that the longest label fits beside the former.
    const double text = std::min(target.height() / 22, target.width() / 52);
    painter.setFont(scaledFont(painter, text));
    painter.setPen(Qt::black);
    if (!t.core || t.stack.empty()) {
        painter.drawText(
            target, Qt::AlignCenter | Qt::TextWordWrap,
            QStringLiteral("No winding space: the transformer has no catalogue core."));
        painter.restore();
        return;
    }
    const double width = t.core->bobbinWidth();
    const double height = std::max(t.core->bobbinHeight(), t.stackHeight);
    // The former in the left part, the labels to its right.
    const QRectF former(target.left() + 0.08 * target.width(), target.top() + 0.1 * target.height(),
                        0.42 * target.width(), 0.78 * target.height());
    const double sx = former.width() / width;
    const double sy = former.height() / height;
    const auto place = [&](double x, double y, double w, double h) {
        return QRectF(former.left() + x * sx, former.bottom() - (y + h) * sy, w * sx, h * sy);
    };
    // The former's wall below, flanges at both ends, its height marked.
    const double wall = std::max(2.0, 0.04 * former.height());
    painter.fillRect(QRectF(former.left() - wall, former.bottom(), former.width() + 2 * wall, wall),
                     QColor(90, 90, 90));
    painter.fillRect(QRectF(former.left() - wall, former.top(), wall, former.height()),
                     QColor(90, 90, 90));
    painter.fillRect(QRectF(former.right(), former.top(), wall, former.height()),
                     QColor(90, 90, 90));
    const double top = former.bottom() - t.core->bobbinHeight() * sy;
    QPen dashed(QColor(160, 0, 0));
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLine(QPointF(former.left(), top), QPointF(former.right(), top));

    QFont small = scaledFont(painter, 0.85 * text);
    for (const StackItem& item : t.stack) {
        const QRectF band = place(0, item.bottom, width, item.height);
        if (item.winding < 0) {
            painter.fillRect(band, TapeColour);
            continue;
        }
        painter.fillRect(band, windingColour(item.winding));
        if (item.margin > 0) {
            painter.fillRect(place(0, item.bottom, item.margin, item.height), MarginColour);
            painter.fillRect(place(width - item.margin, item.bottom, item.margin, item.height),
                             MarginColour);
        }
        // Layer lines within the portion.
        painter.setPen(QPen(QColor(60, 60, 60), 0));
        for (int layer = 1; layer < item.layers; ++layer) {
            const double y = item.bottom + item.height * layer / item.layers;
            painter.drawLine(place(0, y, width, 0).topLeft(), place(0, y, width, 0).topRight());
        }
        painter.drawRect(band);
        const Winding& w = t.windings[static_cast<std::size_t>(item.winding)];
        const QString label =
            q(item.label) + QStringLiteral(", ") + QString::number(item.layers) +
            (item.layers == 1 ? QStringLiteral(" layer, ") : QStringLiteral(" layers, ")) +
            q(w.wire.text());
        painter.setPen(Qt::black);
        painter.setFont(small);
        const QRectF labelBox(former.right() + 3 * wall, band.center().y() - text,
                              target.right() - former.right() - 4 * wall, 2 * text);
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, label);
        painter.drawLine(QPointF(former.right() + wall, band.center().y()),
                         QPointF(former.right() + 2.8 * wall, band.center().y()));
    }
    painter.setFont(scaledFont(painter, text));
    painter.setPen(Qt::black);
    const QString caption =
        q(t.coreName) + QStringLiteral(": former ") + q(SheetNumber(t.core->bobbinWidth(), 2)) +
        QStringLiteral(" x ") + q(SheetNumber(t.core->bobbinHeight(), 2)) +
        QStringLiteral(" mm, stack ") + q(SheetNumber(t.stackHeight, 2)) + QStringLiteral(" mm") +
        (t.fits ? QString() : QStringLiteral(" - does not fit"));
    painter.drawText(QRectF(target.left(), target.top(), target.width(), 0.09 * target.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.restore();
}

void PaintLossBars(QPainter& painter, const QRectF& target, const LossBudget& budget) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const int count = static_cast<int>(budget.items.size());
    const double text =
        std::min(target.height() / std::max(16, 2 * count + 4), target.width() / 55);
    painter.setFont(scaledFont(painter, text));
    painter.setPen(Qt::black);
    if (count == 0) {
        painter.drawText(target, Qt::AlignCenter, QStringLiteral("No loss budget."));
        painter.restore();
        return;
    }
    double largest = 0;
    for (const LossItem& item : budget.items)
        largest = std::max({largest, item.low, item.high});
    if (largest <= 0)
        largest = 1;
    const QFontMetricsF metrics(painter.font());
    double names = 0;
    for (const LossItem& item : budget.items)
        names = std::max(names, metrics.horizontalAdvance(q(item.name)));
    const double legend = 1.6 * text;
    const QRectF plot(target.left() + names + text, target.top() + legend,
                      target.width() - names - 6.5 * text, target.height() - legend - 0.5 * text);
    const double row = plot.height() / count;
    const double bar = 0.38 * row;
    for (int i = 0; i < count; ++i) {
        const LossItem& item = budget.items[static_cast<std::size_t>(i)];
        const double y = plot.top() + i * row;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(target.left(), y, names, row), Qt::AlignRight | Qt::AlignVCenter,
                         q(item.name));
        const double values[] = {item.low, item.high};
        const QColor colours[] = {LowColour, HighColour};
        for (int k = 0; k < 2; ++k) {
            const QRectF box(plot.left(), y + 0.1 * row + k * bar,
                             plot.width() * values[k] / largest, bar);
            painter.fillRect(box, colours[k]);
            painter.drawText(
                QRectF(box.right() + 0.3 * text, box.top() - 0.3 * bar, 5 * text, 1.6 * bar),
                Qt::AlignLeft | Qt::AlignVCenter,
                QString::number(values[k], 'f', 2) + QStringLiteral(" W"));
        }
    }
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    // Legend.
    const QString labels[] = {QStringLiteral("%1 V (%2 %)")
                                  .arg(budget.low.mains, 0, 'f', 0)
                                  .arg(100 * budget.low.efficiency, 0, 'f', 1),
                              QStringLiteral("%1 V (%2 %)")
                                  .arg(budget.high.mains, 0, 'f', 0)
                                  .arg(100 * budget.high.efficiency, 0, 'f', 1)};
    double x = plot.left();
    for (int k = 0; k < 2; ++k) {
        painter.fillRect(QRectF(x, target.top() + 0.3 * text, text, text),
                         k == 0 ? LowColour : HighColour);
        painter.drawText(QRectF(x + 1.4 * text, target.top(), 14 * text, 1.6 * text),
                         Qt::AlignLeft | Qt::AlignVCenter, labels[k]);
        x += 1.5 * text + metrics.horizontalAdvance(labels[k]) + 2 * text;
    }
    painter.restore();
}

void PrintTransformerConstructionPage(PagePrinter& printer, const MagneticsPageData& page) {
    pageHeader(printer, page, q(texts::TransformerConstructionHeading) + q(page.projectTitle));
    const double top = page.logo.heightTwips() + DrawingBelowLogo;
    const double width = printer.printableWidth() - 600;
    const TransformerConstruction construction = page.construction;
    printer.paintPicture(PrintPicture::fromPainter(
                             [construction](QPainter& painter, const QRectF& target) {
                                 PaintWindingStack(painter, target, construction);
                             },
                             QSizeF(width, DrawingHeight)),
                         0, top, width, DrawingHeight);

    // The sheet's sections in two columns.
    const std::vector<SheetSection> sheet = TransformerSheet(page.construction);
    std::size_t rows = 0;
    for (const SheetSection& section : sheet)
        rows += section.rows.size() + 1;
    printer.setFontSize(SheetPoints);
    const double column = (width - ColumnGap) / 2;
    const double captionWidth = column * 0.45;
    const double firstTop = top + DrawingHeight + 200;
    double y = firstTop;
    double left = 0;
    std::size_t printed = 0;
    for (const SheetSection& section : sheet) {
        if (left == 0 && printed + section.rows.size() / 2 > rows / 2) {
            left = column + ColumnGap;
            y = firstTop;
        }
        printer.setFontBold(true);
        printer.setCurrentX(left);
        printer.setCurrentY(y);
        printer.printFitted(q(section.title), 6);
        y += printer.textHeight();
        printer.setFontBold(false);
        for (const SheetRow& row : section.rows) {
            const QString value = q(row.value);
            const double valueLeft = row.caption.empty() ? left : left + captionWidth;
            const double room = left + column - valueLeft;
            printer.setCurrentX(left);
            printer.setCurrentY(y);
            if (!row.caption.empty()) {
                // A caption wider than its column is set smaller.
                double points = SheetPoints;
                while (points > 5 && printer.textWidth(q(row.caption)) > captionWidth - 60)
                    printer.setFontSize(points -= 0.5);
                printer.print(q(row.caption), PagePrinter::LineEnd::Open);
                printer.setFontSize(SheetPoints);
            }
            // A long value (the insulation's sentence) wraps onto further lines.
            QStringList words = value.split(QLatin1Char(' '));
            QString lineText;
            for (const QString& word : words) {
                const QString next = lineText.isEmpty() ? word : lineText + QLatin1Char(' ') + word;
                if (!lineText.isEmpty() && printer.textWidth(next) > room) {
                    printer.setCurrentX(valueLeft);
                    printer.setCurrentY(y);
                    printer.print(lineText);
                    y += printer.textHeight();
                    lineText = word;
                } else {
                    lineText = next;
                }
            }
            printer.setCurrentX(valueLeft);
            printer.setCurrentY(y);
            printer.print(lineText);
            y += printer.textHeight();
        }
        printed += section.rows.size() + 1;
        y += printer.textHeight() / 2;
    }
    endPage(printer);
}

void PrintLossBudgetPage(PagePrinter& printer, const MagneticsPageData& page) {
    pageHeader(printer, page, q(texts::LossBudgetHeading) + q(page.projectTitle));
    const double top = page.logo.heightTwips() + DrawingBelowLogo;
    const double width = printer.printableWidth() - 600;
    const double chartHeight = 5200;
    const LossBudget budget = page.budget;
    printer.paintPicture(PrintPicture::fromPainter(
                             [budget](QPainter& painter, const QRectF& target) {
                                 PaintLossBars(painter, target, budget);
                             },
                             QSizeF(width, chartHeight)),
                         0, top, width, chartHeight);
    printer.setFontSize(10);
    double y = top + chartHeight + 300;
    const double second = width * 0.55, third = width * 0.78;
    const auto line = [&](const QString& a, const QString& b, const QString& c, bool bold) {
        printer.setFontBold(bold);
        printer.setCurrentY(y);
        printer.setCurrentX(0);
        printer.print(a, PagePrinter::LineEnd::Open);
        printer.setCurrentX(second);
        printer.print(b, PagePrinter::LineEnd::Open);
        printer.setCurrentX(third);
        printer.print(c);
        y += printer.textHeight() * 1.15;
    };
    line(q(texts::LossItemColumn), q(texts::LowestMainsColumn), q(texts::HighestMainsColumn), true);
    for (const BudgetRow& row : LossBudgetRows(page.budget))
        line(q(row.name), q(row.low), q(row.high),
             row.name == "Total losses" || row.name == "Estimated efficiency");
    y += printer.textHeight() / 2;
    printer.setFontBold(false);
    QString message = q(page.budget.message);
    for (const std::string& note : page.budget.notes)
        message += QLatin1Char(' ') + q(note);
    QString lineText;
    for (const QString& word : message.split(QLatin1Char(' '))) {
        const QString next = lineText.isEmpty() ? word : lineText + QLatin1Char(' ') + word;
        if (!lineText.isEmpty() && printer.textWidth(next) > width) {
            printer.setCurrentX(0);
            printer.setCurrentY(y);
            printer.print(lineText);
            y += printer.textHeight();
            lineText = word;
        } else {
            lineText = next;
        }
    }
    printer.setCurrentX(0);
    printer.setCurrentY(y);
    printer.print(lineText);
    endPage(printer);
}

} // namespace norix
