#include "reviewprintout.h"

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

// The table is laid out in twips: 7.5 points of text (150 twips), columns
// in shares of the width.
constexpr double TextTwips = 150;
constexpr double Padding = 45;
constexpr double HeaderTwips = 2 * TextTwips;
struct Column {
    const char* title;
    double share;
};
constexpr Column Columns[] = {
    {texts::CheckPartColumn, 0.1},
    {texts::CheckColumn, 0.185},
    {texts::CheckValueColumn, 0.085},
    {texts::CheckLimitColumn, 0.085},
    {texts::CheckVerdictColumn, 0.075},
    {"Note and suggested parts", 0.425},
    {"OK", 0.045},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));
constexpr int NoteColumn = 5;
constexpr int BoxColumn = 6;

// Page layout, twips.
constexpr double LogoRightMargin = 1000;
constexpr double PageNumberLeftOfCentre = 500;
constexpr double HeadingBelowLogo = 100;
constexpr int HeadingColumn = 5;
constexpr double BelowHeading = 150;
constexpr double SignatureHeight = 1400;

QFont tableFont(bool bold = false) {
    QFont font;
    font.setPixelSize(static_cast<int>(TextTwips));
    font.setBold(bold);
    return font;
}

// Lighter than the window's colours, so the text stays legible in print.
QColor printColour(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return QColor(205, 245, 205);
    case Verdict::Warning:
        return QColor(255, 240, 130);
    case Verdict::Fail:
        return QColor(255, 170, 170);
    }
    return QColor(255, 170, 170);
}

QString withUnit(double value, const std::string& unit) {
    QString text = q(CheckNumberText(value));
    if (!unit.empty())
        text += QLatin1Char(' ') + q(unit);
    return text;
}

QStringList cells(const DesignCheckItem& item) {
    QString note = q(item.message);
    if (!item.suggestion.empty())
        note += QStringLiteral("\nSuggested: ") + q(item.suggestion);
    return {q(item.group),
            q(item.name),
            withUnit(item.value, item.unit),
            withUnit(item.limit, item.unit),
            QString::fromLatin1(VerdictName(item.verdict)),
            note,
            QString()};
}

std::array<double, ColumnCount> columnLefts(double width) {
    std::array<double, ColumnCount> lefts{};
    double x = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        lefts[static_cast<std::size_t>(i)] = x;
        x += Columns[i].share * width;
    }
    return lefts;
}

constexpr int CellFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The check's name and the verdict stand out in bold.
bool boldColumn(int column) {
    return column == 1 || column == 4;
}

double rowHeight(const QStringList& texts, double width) {
    const QFontMetricsF plain(tableFont()), bold(tableFont(true));
    double height = plain.height();
    for (int i = 0; i < ColumnCount; ++i) {
        const double inner = Columns[i].share * width - 2 * Padding;
        const QRectF room(0, 0, inner, 1e7);
        const QFontMetricsF& metrics = boldColumn(i) ? bold : plain;
        height = std::max(height, metrics.boundingRect(room, CellFlags, texts[i]).height());
    }
    return height + 2 * Padding;
}

void pageHeader(PagePrinter& printer, const ReviewPageData& page, std::optional<int> number,
                bool continued) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    const PrintPicture& logo = page.logo;
    printer.paintPicture(logo, printer.width() - logo.widthTwips() - LogoRightMargin, 0);
    if (number) {
        printer.setFontSize(10);
        printer.setFontBold(false);
        printer.setCurrentX(printer.width() / 2 - PageNumberLeftOfCentre);
        printer.print(q(PageNumberText(*number, page.locale)));
    }
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.setCurrentY(logo.heightTwips() + HeadingBelowLogo);
    printer.newLine();
    printer.tab(HeadingColumn);
    printer.printFitted(QStringLiteral("Design review  -  ") + q(page.projectTitle) +
                            (continued ? QStringLiteral("  (continued)") : QString()),
                        8);
}

} // namespace

std::vector<double> ReviewRowHeights(const DesignCheck& review, double widthTwips) {
    std::vector<double> heights;
    heights.reserve(review.items.size());
    for (const DesignCheckItem& item : review.items)
        heights.push_back(rowHeight(cells(item), widthTwips));
    return heights;
}

void PaintReviewRows(QPainter& painter, const QRectF& target, const QSizeF& sizeTwips,
                     const DesignCheck& review, std::size_t first, std::size_t last) {
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / sizeTwips.width(), target.height() / sizeTwips.height());
    const double width = sizeTwips.width();
    const auto lefts = columnLefts(width);
    const std::vector<double> heights = ReviewRowHeights(review, width);
    QPen pen(QColor(90, 90, 90));
    pen.setWidthF(8);
    painter.setPen(pen);

    // The column titles.
    painter.setFont(tableFont(true));
    painter.fillRect(QRectF(0, 0, width, HeaderTwips), QColor(225, 225, 225));
    for (int i = 0; i < ColumnCount; ++i) {
        const QRectF cell(lefts[static_cast<std::size_t>(i)] + Padding, Padding,
                          Columns[i].share * width - 2 * Padding, HeaderTwips - 2 * Padding);
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(Columns[i].title));
    }
    painter.setPen(pen);
    painter.drawRect(QRectF(0, 0, width, HeaderTwips));

    double y = HeaderTwips;
    for (std::size_t row = first; row < last && row < review.items.size(); ++row) {
        const DesignCheckItem& item = review.items[row];
        const QStringList texts = cells(item);
        const double height = heights[row];
        const double verdictLeft = lefts[4];
        painter.fillRect(QRectF(verdictLeft, y, Columns[4].share * width, height),
                         printColour(item.verdict));
        for (int i = 0; i < ColumnCount; ++i) {
            const double left = lefts[static_cast<std::size_t>(i)];
            const double cellWidth = Columns[i].share * width;
            painter.setPen(pen);
            painter.drawRect(QRectF(left, y, cellWidth, height));
            if (i == BoxColumn) {
                // The engineer's tick.
                const double side = 1.1 * TextTwips;
                painter.drawRect(
                    QRectF(left + (cellWidth - side) / 2, y + Padding + 20, side, side));
                continue;
            }
            painter.setPen(Qt::black);
            painter.setFont(tableFont(boldColumn(i)));
            const QRectF cell(left + Padding, y + Padding, cellWidth - 2 * Padding,
                              height - 2 * Padding);
            const int flags =
                i == 2 || i == 3 ? (Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap) : CellFlags;
            painter.drawText(cell, flags, texts[i]);
        }
        y += height;
    }
    painter.restore();
}

int PrintDesignReviewPages(PagePrinter& printer, const ReviewPageData& page) {
    const DesignCheck& review = page.review;
    const double width = printer.printableWidth() - 600;
    const std::vector<double> heights = ReviewRowHeights(review, width);
    int counts[3] = {0, 0, 0};
    for (const DesignCheckItem& item : review.items)
        ++counts[static_cast<int>(item.verdict)];

    int pages = 0;
    std::size_t first = 0;
    do {
        const bool firstPage = pages == 0;
        std::optional<int> number;
        if (page.pageNumber)
            number = *page.pageNumber + pages;
        pageHeader(printer, page, number, !firstPage);
        printer.setCurrentY(printer.currentY() + BelowHeading);
        if (firstPage) {
            printer.setFontSize(10);
            printer.setFontBold(false);
            printer.setCurrentX(0);
            const QString summary = review.items.empty()
                                        ? QStringLiteral("The design has no results to review.")
                                        : QStringLiteral("%1 checks: %2 pass, %3 warning, %4 fail.")
                                              .arg(review.items.size())
                                              .arg(counts[0])
                                              .arg(counts[1])
                                              .arg(counts[2]);
            printer.printFitted(summary, 7);
            const std::string fitted = FittedPartsText(page.fitted);
            if (!fitted.empty()) {
                printer.setCurrentX(0);
                printer.printFitted(q(fitted), 7);
            }
            printer.setCurrentY(printer.currentY() + BelowHeading);
        }
        const double y = printer.currentY();
        // Rows down to the signature's place on the last page; a row that
        // does not fit goes to the next page.
        const double bottom = printer.printableHeight() - SignatureHeight;
        std::size_t last = first;
        double height = HeaderTwips;
        while (last < heights.size() && (y + height + heights[last] <= bottom || last == first)) {
            height += heights[last];
            ++last;
        }
        const QSizeF size(width, height);
        const DesignCheck rows = review;
        const std::size_t from = first, to = last;
        printer.paintPicture(PrintPicture::fromPainter(
                                 [rows, size, from, to](QPainter& painter, const QRectF& target) {
                                     PaintReviewRows(painter, target, size, rows, from, to);
                                 },
                                 size),
                             0, y, width, height);
        first = last;
        ++pages;
        if (first >= heights.size()) {
            printer.setFontSize(10);
            printer.setFontBold(false);
            printer.setCurrentX(0);
            printer.setCurrentY(y + height + 400);
            printer.print(QStringLiteral(
                "The review estimates the stresses a bench test finds; the result pages keep "
                "the established values."));
            printer.setCurrentY(printer.currentY() + 300);
            printer.setCurrentX(0);
            printer.print(QStringLiteral("Reviewed by: ______________________      Date: "
                                         "______________      Signature: ______________________"));
        }
        printer.setFontSize(10);
        printer.setFontBold(false);
        printer.newPage();
    } while (first < heights.size());
    printer.endDoc();
    return pages;
}

std::string FittedPartsText(const FittedParts& fitted) {
    std::string text;
    const auto add = [&](const std::string& part) {
        text += (text.empty() ? "Reviewed with the parts fitted: " : ", ") + part;
    };
    if (fitted.c10Nf)
        add("C10 " + CheckNumberText(*fitted.c10Nf) + " nF");
    if (fitted.rxKiloohm)
        add("Rx " + CheckNumberText(*fitted.rxKiloohm) + " kohm");
    if (fitted.zenerVolts)
        add("D4 " + CheckNumberText(*fitted.zenerVolts) + " V");
    if (fitted.rectifier)
        add("D2 " + *fitted.rectifier);
    return text.empty() ? text : text + ".";
}

} // namespace norix
