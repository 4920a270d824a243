// The twelve schematic drawings as the program reads them from its folder:
// each variant has its file, Qt SVG draws it, it names exactly the parts of
// its component list, and the input page's preview shows it.

#include "catalogue.h"
#include "componentlist.h"
#include "programfolder.h"
#include "schematicparts.h"
#include "schematicpreview.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

using namespace norix;

namespace {

QString drawingPath(int variant) {
    return ProgramFile(
        QStringLiteral("\\schem\\%1.svg").arg(QString::fromStdString(SchematicBaseName(variant))));
}

struct DrawingTexts {
    QStringList references; // the texts marked as part references, in file order
    QStringList all;
};

DrawingTexts readTexts(const QString& path) {
    DrawingTexts texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"text")
            continue;
        const bool isReference =
            xml.attributes().value(QStringLiteral("class")) == QStringLiteral("ref");
        const QString text = xml.readElementText();
        texts.all << text;
        if (isReference)
            texts.references << text;
    }
    if (xml.hasError())
        texts.all << QStringLiteral("XML error: ") + xml.errorString();
    return texts;
}

} // namespace

class SchematicDrawingsTest : public QObject {
    Q_OBJECT
private slots:
    void everyVariantHasItsDrawing_data();
    void everyVariantHasItsDrawing();
    void thePreviewShowsEveryDrawing();
    void theComponentListNamesTheSamePartsInTheSameOrder_data();
    void theComponentListNamesTheSamePartsInTheSameOrder();
    void outsideTheVariantsThereIsNoDrawing();
};

void SchematicDrawingsTest::everyVariantHasItsDrawing_data() {
    QTest::addColumn<int>("variant");
    for (int v = 0; v < 12; ++v)
        QTest::addRow("%s", SchematicBaseName(v).c_str()) << v;
}

void SchematicDrawingsTest::everyVariantHasItsDrawing() {
    QFETCH(int, variant);
    const QString path = drawingPath(variant);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // Landscape, at a size that prints on A4 at its own size.
    const QSizeF size = renderer.defaultSize();
    QVERIFY(size.width() > size.height());

    // It draws something: a good share of the sheet is ink.
    QImage image(750, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    QVERIFY2(ink > image.width() * image.height() / 50, qPrintable(QString::number(ink)));

    // Every part of the component list once, and no part it does not list.
    const DrawingTexts texts = readTexts(path);
    QStringList expected;
    for (std::string_view ref : SchematicReferences(variant))
        expected << QString::fromLatin1(ref.data(), qsizetype(ref.size()));
    QStringList drawn = texts.references;
    drawn.sort();
    expected.sort();
    QCOMPARE(drawn, expected);

    // The switcher is the variant's device, and the sheet is titled with its list text.
    const Regulation regulation = variant < 4 ? Regulation::Primary : Regulation::Secondary;
    const QString listText = QString::fromStdString(
        DeviceListEntries(regulation)[std::size_t(variant < 4 ? variant : variant - 4)]);
    QVERIFY2(texts.all.contains(listText), qPrintable(texts.all.join('|')));
    QVERIFY(texts.all.contains(
        DeviceOf(listText.toStdString()) == Device::Norix50 ? u"Norix50"_qs : u"Norix100"_qs));
}

void SchematicDrawingsTest::thePreviewShowsEveryDrawing() {
    SchematicPreview preview(nullptr, ProgramFolder());
    preview.resize(300, 200);
    for (int v = 0; v < 12; ++v) {
        QVERIFY(preview.loadVariant(v));
        QCOMPARE(preview.drawingPath(), drawingPath(v));
    }
}

void SchematicDrawingsTest::theComponentListNamesTheSamePartsInTheSameOrder_data() {
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("designed");
    for (int v = 0; v < 12; ++v) {
        QTest::addRow("%s, designed transformer", SchematicBaseName(v).c_str()) << v << true;
        QTest::addRow("%s, given transformer", SchematicBaseName(v).c_str()) << v << false;
    }
}

// The printed list, read back reference by reference (each cell starts with
// its part's reference, ended by a blank or "="), is the table the drawings
// are checked against.
void SchematicDrawingsTest::theComponentListNamesTheSamePartsInTheSameOrder() {
    QFETCH(int, variant);
    QFETCH(bool, designed);
    ComponentListInputs inputs;
    inputs.CircuitVariant = variant;
    const Regulation regulation = variant < 4 ? Regulation::Primary : Regulation::Secondary;
    inputs.DeviceText =
        DeviceListEntries(regulation)[std::size_t(variant < 4 ? variant : variant - 4)];
    inputs.VoltMax = "264";
    inputs.OutVol = inputs.StabilityOutVol = "12";
    inputs.InputCapacitor = "100";
    inputs.TransformerDesign = designed;
    QStringList listed;
    for (const ComponentLine& line :
         ComponentListLines(inputs, ComponentListLayout::Printed, NumberLocale::point()))
        for (const std::string& cell : line.cells)
            listed << QString::fromStdString(cell.substr(0, cell.find_first_of(" =")));
    QStringList expected;
    for (std::string_view ref : ComponentListReferences(variant, designed))
        expected << QString::fromLatin1(ref.data(), qsizetype(ref.size()));
    QCOMPARE(listed, expected);
}

void SchematicDrawingsTest::outsideTheVariantsThereIsNoDrawing() {
    QVERIFY(SchematicReferences(-1).empty());
    QVERIFY(SchematicReferences(12).empty());
    // The component list's own TR1 rule: only a designed transformer is listed.
    const auto supplied = ComponentListReferences(4, false);
    QVERIFY(std::find(supplied.begin(), supplied.end(), "TR1") == supplied.end());
    QCOMPARE(ComponentListReferences(4, true).back(), std::string_view("TR1"));
}

QTEST_MAIN(SchematicDrawingsTest)
#include "test_schematicdrawings.moc"
