// Renders schematic drawings to PNG, for looking at them:
//   schematic_render WIDTH OUTPUT_FOLDER FILE.svg...
// Each drawing is drawn with Qt SVG, as the program draws it, on white.

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: schematic_render WIDTH OUTPUT_FOLDER FILE.svg...\n");
        return 2;
    }
    const int width = QString::fromLocal8Bit(argv[1]).toInt();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not a drawing Qt SVG can read\n", argv[i]);
            ++failures;
            continue;
        }
        // NORIX_CROP="x,y,w,h" in drawing units shows only that part, enlarged.
        const QStringList crop = qEnvironmentVariable("NORIX_CROP").split(',');
        if (crop.size() == 4)
            renderer.setViewBox(QRectF(crop[0].toDouble(), crop[1].toDouble(), crop[2].toDouble(),
                                       crop[3].toDouble()));
        const QSizeF size = renderer.viewBoxF().size();
        QImage image(width, qRound(width * size.height() / size.width()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(image.rect()));
        painter.end();
        image.save(folder + "/" + QFileInfo(path).completeBaseName() + ".png");
    }
    return failures == 0 ? 0 : 1;
}
