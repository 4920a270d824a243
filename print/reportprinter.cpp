#include "reportprinter.h"

#include "catalogue.h"
#include "checkedmath.h"
#include "compensation.h"
#include "componentlist.h"
#include "drawingpicture.h"
#include "programfolder.h"
#include "reportpages.h"
#include "schematicparts.h"
#include "stabilityinputs.h"
#include "stabilityprintout.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace norix {

namespace {

constexpr double ComponentListPoints = 10;
constexpr double ComponentListSmallestPoints = 6;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A step of the report with its errors skipped: a number that cannot be
// read or written (the engine's domain error) leaves the rest of the step
// out, and the next step runs on a page of its own.
template <typename Step> void skipErrors(PagePrinter* printer, Step&& step) {
    try {
        step();
    } catch (const StepFailed&) {
        if (printer) {
            printer->newPage();
            printer->endDoc();
        }
    }
}

// Each item is a document of its own.
void endItem(PagePrinter& printer) {
    printer.newPage();
    printer.endDoc();
}

// Rows of the input, transformer and output pages: the label at tab column
// 10, the value at tab column 45, then an empty line.
void printRows(PagePrinter& printer, const std::vector<ReportRow>& rows) {
    for (const auto& row : rows) {
        printer.tab(10);
        printer.print(q(row.label), PagePrinter::LineEnd::Open);
        printer.tab(45);
        printer.print(q(row.value));
        printer.newLine();
    }
}

// The charts of the graph pages: 4500 twips high, the first at y = 1000,
// each next one 200 below the one above; as wide as the graph frame less
// 400 twips.
constexpr double ChartHeightTwips = 4500;
constexpr double FirstChartTop = 1000;
constexpr double ChartGap = 200;
constexpr double FrameWidthLessChart = 400;

} // namespace

std::vector<ChartPlace> GraphPagePlaces(int count, double graphFrameWidth, double printableWidth) {
    // A frame wider than the paper (most screens) gives the printable
    // page's width; the height stays 4500, so the labels keep their size.
    const double width =
        std::max(1.0, std::min(graphFrameWidth - FrameWidthLessChart, printableWidth));
    std::vector<ChartPlace> places;
    double y = FirstChartTop;
    for (int i = 0; i < count; ++i) {
        places.push_back({0, y, width, ChartHeightTwips});
        y += ChartHeightTwips + ChartGap;
    }
    return places;
}

PrintPicture ReportLogo(const QString& programFolder) {
    return PrintPicture::fromFile(LogoPath(programFolder));
}

void ReportPrinter::printPageNumberLine(PagePrinter& printer) {
    printer.setFontSize(10);
    printer.setFontBold(false);
    printer.setCurrentX(printer.width() / 2 - 500);
    printer.print(q(PageNumberText(m_pageNumber, m_sources.session->locale())));
    ++m_pageNumber;
}

void ReportPrinter::printLogo(PagePrinter& printer) {
    const PrintPicture& logo = m_sources.logo;
    printer.paintPicture(logo, printer.width() - logo.widthTwips() - 1000, 0);
}

double ReportPrinter::printHeader(PagePrinter& printer, const std::string& title) {
    printLogo(printer);
    const double logoHeight = m_sources.logo.heightTwips();
    printPageNumberLine(printer);
    printer.setFontSize(16);
    printer.setFontBold(true);
    printer.setCurrentY(logoHeight + 100);
    printer.newLine();
    printer.tab(5);
    printer.print(q(title));
    printer.setFontSize(12);
    return logoHeight;
}

void ReportPrinter::printIdentification(PagePrinter& printer) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    printPageNumberLine(printer);
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.newLine();
    printer.print(q(IdentificationHeading(m_sources.projectTitle)));
    printLogo(printer);

    const double right = printer.width() - 1000;
    printer.setForeColor(Qt::black);
    for (int i = 0; i < 10; ++i)
        printer.line(0, 1500 + 500 * i, right, 1500 + 500 * i);
    for (const double x : {0.0, 3000.0, right})
        printer.line(x, 1500, x, 6000);

    // Each row stands in the middle of its cell of the table.
    printer.setFontSize(12);
    const auto rows = IdentificationRows(m_sources.identity);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double middle = 1750 + 500 * static_cast<double>(i);
        // A label wider than its column (the typeface is the printer's
        // own) is set smaller so it stays clear of the table's line.
        const QString label = q(rows[i].label);
        double size = 12;
        printer.setFontSize(size);
        while (size > 7 && printer.textWidth(label.trimmed()) > 3000 - 100 - 60)
            printer.setFontSize(size -= 0.5);
        printer.setCurrentY(middle - printer.textHeight() / 2);
        printer.setCurrentX(100);
        printer.print(label);
        printer.setFontSize(12);
        printer.setCurrentY(middle - printer.textHeight() / 2);
        printer.setCurrentX(3100);
        printer.print(q(rows[i].value));
    }

    printer.setFontSize(10);
    printer.setFontBold(false);
    for (int i = 0; i < 25; ++i)
        printer.newLine();
    for (const auto& line : LegalNoticeLines())
        printer.print(q(line));
    printer.newLine();
    printer.newLine();
    for (const auto& line : SupportNoticeLines())
        printer.print(q(line));
    endItem(printer);
}

void ReportPrinter::printInputPage(PagePrinter& printer) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    printHeader(printer, InputPageTitle(m_sources.projectTitle));
    printer.setCurrentY(2200);
    printRows(printer, InputPageRows(m_sources.spec, m_sources.session->engine().locale()));
    endItem(printer);
}

void ReportPrinter::printTransformerPage(PagePrinter& printer) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    const double logoHeight = printHeader(
        printer, TransformerPageTitle(m_sources.projectTitle, m_sources.spec.TransformerDesign));
    printer.setCurrentY(logoHeight + 2200);
    printRows(printer, TransformerPageRows(m_sources.spec, m_sources.session->engine().result(),
                                           m_sources.session->engine().locale()));
    printer.setFontSize(10);
    endItem(printer);
}

void ReportPrinter::printOutputPage(PagePrinter& printer) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    printHeader(printer, OutputPageTitle(m_sources.projectTitle));
    printer.setCurrentY(2200);
    printRows(printer, OutputPageRows(m_sources.spec, m_sources.session->engine().result(),
                                      m_sources.session->engine().locale()));
    endItem(printer);
}

void ReportPrinter::printGraphs(PagePrinter& printer, SelectionBox item) {
    const DesignResult& r = m_sources.session->engine().result();
    std::vector<const ChartData*> charts;
    if (item == SelectionBox::Dtrton)
        charts = {&r.Graph1Duty, &r.Graph2Treset, &r.Graph3Totpon};
    else if (item == SelectionBox::Ipistoff)
        charts = {&r.Graph4Irmsp, &r.Graph5Irmss, &r.Graph6Poff};
    else if (item == SelectionBox::Idvd)
        charts = {&r.Graph7Idt, &r.Graph8Vd};
    else
        return;

    printer.setOrientation(PagePrinter::Orientation::Portrait);
    printPageNumberLine(printer);
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.print(q(GraphsHeading(m_sources.projectTitle)));
    printer.setFontSize(10);
    printLogo(printer);

    const auto places = GraphPagePlaces(static_cast<int>(charts.size()),
                                        m_sources.graphFrameWidthTwips, printer.printableWidth());
    for (std::size_t i = 0; i < charts.size() && m_sources.paintChart; ++i) {
        const ChartPainter& paint = m_sources.paintChart;
        const ChartData* chart = charts[i];
        const ChartPlace& place = places[i];
        const PrintPicture picture = PrintPicture::fromPainter(
            [paint, chart](QPainter& painter, const QRectF& target) {
                paint(painter, target, *chart);
            },
            QSizeF(place.width, place.height));
        printer.paintPicture(picture, place.x, place.y);
    }
    endItem(printer);
}

void ReportPrinter::printSchematic(PagePrinter& printer) {
    printer.setOrientation(PagePrinter::Orientation::Portrait);
    const std::string file = SchematicDrawingFile(m_sources.spec.CircuitVariant);
    const QString drawingPath =
        file.empty() ? QString()
                     : ProgramFile(m_sources.programFolder, QString::fromStdString(file));
    const PrintPicture drawing =
        QFileInfo(drawingPath).isFile() ? DrawingWithTextsPicture(drawingPath) : PrintPicture();

    printPageNumberLine(printer);
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.newLine();
    printer.print(q(SchematicHeading(m_sources.projectTitle)));
    printLogo(printer);

    // Two thirds of the drawing's own size, smaller (proportions kept) when
    // that would not leave the page room for the list.
    double width = drawing.widthTwips() * 2 / 3;
    double height = drawing.heightTwips() * 2 / 3;
    const double maxWidth = printer.printableWidth();
    const double maxHeight = printer.printableHeight() - 1000 - 5200;
    if (width > 0 && height > 0) {
        const double shrink = std::min({1.0, maxWidth / width, maxHeight / height});
        width *= shrink;
        height *= shrink;
        printer.paintPicture(drawing, 0, 1000, width, height);
    }

    printer.setCurrentY(printer.currentY() + height + 200);
    printer.print(QStringLiteral("Component Listing:"));
    printer.setFontSize(ComponentListPoints);
    printer.newLine();
    printer.newLine();

    DesignEngine& engine = m_sources.session->engine();
    const StabilityInputs stability =
        BuildStabilityInputs(m_sources.spec, engine.result(), engine.state(), engine.locale());
    const auto lines =
        ComponentListLines(ComponentListInputsFrom(m_sources.spec, engine.result(), engine.state(),
                                                   stability, engine.state().compensation),
                           ComponentListLayout::Printed, engine.locale());
    for (const auto& line : lines) {
        const int columns[] = {1, ComponentSecondCellColumn, ComponentThirdCellColumn};
        for (std::size_t i = 0; i < line.cells.size() && i < 3; ++i) {
            printer.tab(columns[i]);
            const bool last = i + 1 == line.cells.size();
            // A cell too long for the paper from its column (a C7 of two
            // parts in the third one) is set smaller rather than cut off.
            printer.printFitted(q(line.cells[i]), ComponentListSmallestPoints,
                                last ? PagePrinter::LineEnd::NewLine : PagePrinter::LineEnd::Open);
        }
        if (line.cells.empty())
            printer.newLine();
    }
    endItem(printer);
}

void ReportPrinter::stabilityStep(PagePrinter* printer) {
    DesignSession& session = *m_sources.session;
    const StabilityInputs inputs = session.compensationInputs();
    StabilityPageData page;
    page.outcome = session.computeCompensation(inputs);
    if (!printer)
        return;
    page.regulation = inputs.RegulationType;
    page.projectTitle = m_sources.projectTitle;
    page.locale = session.locale();
    page.logo = m_sources.logo;
    page.pageNumber = m_pageNumber++;
    PrintStabilityPage(*printer, page);
}

void ReportPrinter::run(PagePrinter* printer, const PrintSelection& selection) {
    m_pageNumber = 1;
    if (!m_sources.session)
        return;
    if (printer) {
        printer->setOrientation(PagePrinter::Orientation::Portrait);
        printer->setFontSize(10);
        printer->setFontBold(true);
    }
    auto item = [&](SelectionBox box, void (ReportPrinter::*print)(PagePrinter&)) {
        if (printer && selection.prints(box))
            skipErrors(printer, [&] { (this->*print)(*printer); });
    };
    item(SelectionBox::Preli, &ReportPrinter::printIdentification);
    item(SelectionBox::Inpu, &ReportPrinter::printInputPage);
    for (const SelectionBox graphs :
         {SelectionBox::Dtrton, SelectionBox::Ipistoff, SelectionBox::Idvd})
        if (printer && selection.prints(graphs))
            skipErrors(printer, [&] { printGraphs(*printer, graphs); });
    item(SelectionBox::Otra, &ReportPrinter::printTransformerPage);
    item(SelectionBox::Out, &ReportPrinter::printOutputPage);

    // Always: the component list needs the compensation components.
    const bool printBode = printer && selection.prints(SelectionBox::Bode);
    if (printBode)
        printer->setOrientation(PagePrinter::Orientation::Portrait);
    skipErrors(printBode ? printer : nullptr,
               [&] { stabilityStep(printBode ? printer : nullptr); });

    item(SelectionBox::Sche, &ReportPrinter::printSchematic);
}

} // namespace norix
