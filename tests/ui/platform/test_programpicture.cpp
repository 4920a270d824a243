// The program folder's pictures read straight from their BMP files against
// what the general image reader makes of the same files.

#include "programpicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace norix;

namespace {

// The steps 37 and 53, wrapped to 0..255, make neighbouring pixels differ, so a shifted row or
// swapped channel shows up; at x = 7 red is 259 & 255 = 3. Alpha stays 255 even for formats that
// store it.
QImage gradient(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 37) & 255, (y * 53) & 255, (x + y) & 255, 255));
    return image;
}

// A file that can't be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The same 24-bit picture stored top-down: a negative height, rows in order.
QByteArray topDown(const QByteArray& bottomUp, int width, int height) {
    QByteArray bytes = bottomUp;
    // Rows are padded to a multiple of four bytes: 7 pixels take 21 bytes, stored as 24.
    const int stride = (width * 3 + 3) / 4 * 4;
    // 14 bytes of file header plus 40 of info header; a 24-bit picture has no palette in between.
    const int pixelsAt = 54;
    // Rows are read from the untouched source, so none is overwritten before it is copied. With
    // height 5, row 0 receives row 4.
    for (int y = 0; y < height; ++y)
        bytes.replace(pixelsAt + y * stride, stride,
                      bottomUp.mid(pixelsAt + (height - 1 - y) * stride, stride));
    const qint32 negative = -height;
    // The signed height sits 8 bytes into the info header, at 14 + 8 = 22.
    std::memcpy(bytes.data() + 22, &negative, 4);
    return bytes;
}

} // namespace

class ProgramPictureTest : public QObject {
    Q_OBJECT
private slots:
    void readsAsTheGeneralReaderDoes_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("logo") << QStringLiteral(NORIX_RESOURCES_DIR "/bmp/lo1.bmp");
        QTest::newRow("start-up picture") << QStringLiteral(NORIX_RESOURCES_DIR "/bmp/bm.bmp");
        // Static because the test function opens these files after this data function has
        // returned.
        static QTemporaryDir folder;
        const auto save = [](const QImage& image, const char* name, const char* format) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            image.save(path, format);
            return path;
        };
        // Rows padded to four bytes: widths 1, 2, 3 and 161.
        for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(161, 60)}) {
            // The width keeps file and row names distinct. These widths need 1, 2, 3 and 1 padding
            // bytes per row.
            const QByteArray name = "rgb-" + QByteArray::number(size.width()) + ".bmp";
            QTest::newRow(name.constData())
                << save(gradient(size.width(), size.height(), QImage::Format_RGB32),
                        name.constData(), "BMP");
        }
        const QString bottomUp = save(gradient(7, 5, QImage::Format_RGB32), "bottom-up.bmp", "BMP");
        const QString topDownPath = folder.filePath(QStringLiteral("top-down.bmp"));
        writeBytes(topDownPath, topDown(fileBytes(bottomUp), 7, 5));
        QTest::newRow("top-down") << topDownPath;
        // Files the direct reading leaves to the general reader.
        QTest::newRow("alpha") << save(gradient(9, 4, QImage::Format_ARGB32), "alpha.bmp", "BMP");
        QTest::newRow("indexed") << save(
            gradient(9, 4, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8),
            "indexed.bmp", "BMP");
        // The explicit format overrides the extension, so the content is PNG despite the name.
        QTest::newRow("png named bmp")
            << save(gradient(9, 4, QImage::Format_RGB32), "png.bmp", "PNG");
        const QString truncated = folder.filePath(QStringLiteral("truncated.bmp"));
        // 80 bytes keep the headers, one 24-byte row and 2 bytes of the next.
        writeBytes(truncated, fileBytes(bottomUp).left(80));
        QTest::newRow("truncated") << truncated;
        QTest::newRow("missing") << folder.filePath(QStringLiteral("missing.bmp"));
    }
    void readsAsTheGeneralReaderDoes() {
        QFETCH(QString, path);
        // Both sides pass through a pixmap, so its conversions affect them alike.
        const QImage expected = QPixmap(path).toImage();
        const QImage read = LoadProgramPicture(path).toImage();
        QCOMPARE(read.size(), expected.size());
        QCOMPARE(read.format(), expected.format());
        // Image equality ignores resolution, so it is compared separately.
        QCOMPARE(read.dotsPerMeterX(), expected.dotsPerMeterX());
        QVERIFY(read == expected);
    }
};

// Pixmaps need the GUI application object that this macro creates.
QTEST_MAIN(ProgramPictureTest)
#include "test_programpicture.moc"
