/*
 * Draws a circuit variant's SVG file, scaled and centred on white, or hands the painting to a
 * custom painter when one is set. loadVariant() finds the file and load() reads it; a successful
 * load or a new painter asks for a repaint.
 */
#include "schematicpreview.h"

#include "programfolder.h"
#include "schematicparts.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace norix {

SchematicPreview::SchematicPreview(QWidget* parent, QString programFolder)
    : QWidget(parent), m_programFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("PictSche"));
    setAccessibleName(QStringLiteral("Schematic preview"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// Defined here, where QSvgRenderer is a complete type, as deleting the owned renderer requires.
SchematicPreview::~SchematicPreview() = default;

bool SchematicPreview::loadVariant(int circuitVariant) {
    const std::string file = SchematicDrawingFile(circuitVariant);
    if (file.empty())
        return false;
    return load(ProgramFile(m_programFolder, QString::fromStdString(file)));
}

bool SchematicPreview::load(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    // The new renderer replaces the old one only once it proves valid, so a failed load keeps the
    // previous drawing and path.
    auto renderer = std::make_unique<QSvgRenderer>(path);
    if (!renderer->isValid())
        return false;
    m_renderer = std::move(renderer);
    m_path = path;
    update();
    return true;
}

void SchematicPreview::setPainter(Painter paint) {
    m_painter = std::move(paint);
    update();
}

void SchematicPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_painter) {
        m_painter(painter, rect());
        return;
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_renderer)
        return;
    QSizeF size = m_renderer->defaultSize();
    // A drawing without a size of its own takes the widget's proportions.
    if (size.isEmpty())
        size = rect().size();
    // In a 204 by 104 widget the room is 200 by 100, so a square drawing becomes 100 by 100 and is
    // placed at (52, 2).
    size.scale(QSizeF(rect().adjusted(2, 2, -2, -2).size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                        size.height());
    m_renderer->render(&painter, target);
}

} // namespace norix
