#include "stabilityprintout.h"

#include "bodepainter.h"
#include "bodeplot.h"
#include "printform.h"
#include "reportpages.h"
#include "stabilitypage.h"

#include <QPainter>

#include <algorithm>
#include <iterator>
#include <utility>

namespace norix {

namespace {

// Positions on the page, twips.
constexpr double LogoRightMargin = 1000;
constexpr double PageNumberLeftOfCentre = 500;
constexpr double HeadingBelowLogo = 100;
constexpr int HeadingColumn = 5;
constexpr double PlotsLeft = -400;
constexpr double GainPlotBelowLogo = 1200;
constexpr double PhasePlotBelowLogo = 1400;
constexpr double ResultLinesTop = 2300;
constexpr double ResultLinesLeft = 200;
constexpr double PlotPrintScale = 1.5;
constexpr double HeadingPoints = 14;
constexpr double SmallestHeadingPoints = 8;
constexpr double PageNumberPoints = 10;
// An empty line, the four lines and the three empty lines between them.
constexpr int ResultLineCount = 8;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

PrintPicture PlotPicture(const BodeDrawing& drawing) {
    return PrintPicture::fromPainter(
        [drawing](QPainter& painter, const QRectF& target) {
            PaintBodeDrawing(painter, target, drawing);
        },
        QSizeF(drawing.frame.W, drawing.frame.H));
}

} // namespace

void PrintStabilityPage(PagePrinter& printer, const StabilityPageData& page) {
    const PrintPicture& logo = page.logo;
    const double logoHeight = logo.heightTwips();
    printer.paintPicture(logo, printer.width() - logo.widthTwips() - LogoRightMargin, 0);

    if (page.pageNumber) {
        printer.setFontSize(PageNumberPoints);
        printer.setFontBold(false);
        printer.setCurrentX(printer.width() / 2 - PageNumberLeftOfCentre);
        printer.print(q(PageNumberText(*page.pageNumber, page.locale)), PagePrinter::LineEnd::Open);
    }

    printer.setFontSize(HeadingPoints);
    printer.setFontBold(true);
    printer.setCurrentY(logoHeight + HeadingBelowLogo);
    printer.newLine();
    printer.tab(HeadingColumn);
    // A long project title would run off the paper at 14 points: the line
    // is set smaller until it fits; the rest of the page keeps 14.
    const std::string heading = std::string(StabilityFrameCaption(page.regulation)) + "  - " +
                                page.projectTitle + "  Project";
    printer.printFitted(q(heading), SmallestHeadingPoints);

    // Both plots 1.5 times their size on the screen, smaller where the
    // paper has less room across (from 400 twips left of the printable
    // page) or down (above the four result lines).
    const double width = StabilityPlotWidthTwips, height = StabilityPlotHeightTwips;
    const double linesHeight = ResultLineCount * printer.textHeight();
    double scale = PlotPrintScale;
    scale = std::min(scale, (printer.printableWidth() - PlotsLeft) / width);
    scale =
        std::min(scale, (printer.printableHeight() - ResultLinesTop - linesHeight) / (2 * height));
    scale = std::max(scale, 0.1);
    const double plotWidth = scale * width, plotHeight = scale * height;
    const BodePlots plots = DrawBodePlots(page.outcome, width, height);
    printer.paintPicture(PlotPicture(plots.gain), PlotsLeft, logoHeight + GainPlotBelowLogo,
                         plotWidth, plotHeight);
    printer.paintPicture(PlotPicture(plots.phase), PlotsLeft,
                         logoHeight + PhasePlotBelowLogo + plotHeight, plotWidth, plotHeight);

    printer.setCurrentY(ResultLinesTop + 2 * plotHeight);
    printer.setCurrentX(ResultLinesLeft);
    printer.newLine();
    const CompensationTexts& texts = page.outcome.texts;
    const std::pair<const char*, const std::string*> lines[] = {
        {"Cut Frequency @ PwMax (Hz):    ", &texts.Fo},
        {"Phase Margin  @ PwMax (Deg):    ", &texts.Mf},
        {"Cut Frequency @ PwMin (Hz):     ", &texts.fom},
        {"Phase Margin @ PwMin (Deg):     ", &texts.Mfm},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const auto value = TryToNumber(*lines[i].second, page.locale);
        const std::string masked = value ? FormatMasked(*value, "###.##", page.locale) : "";
        printer.setCurrentX(ResultLinesLeft);
        printer.print(q(lines[i].first + masked));
        if (i + 1 < std::size(lines))
            printer.newLine();
    }
    printer.newPage();
    printer.endDoc();
}

} // namespace norix
