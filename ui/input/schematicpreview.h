#pragma once
// The schematic preview PictSche: the drawing of the chosen circuit variant,
// shown in the place of the hint box at the box's size (aspect kept).

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace norix {

class SchematicPreview : public QWidget {
    Q_OBJECT
public:
    SchematicPreview(QWidget* parent, QString programFolder);
    ~SchematicPreview() override;

    // Loads "\schem\<base name>.svg" of the variant. A variant outside 0..11
    // and a missing or unreadable file leave the drawing as it was; no
    // message (false).
    bool loadVariant(int circuitVariant);
    bool load(const QString& path);

    // The file of the drawing on view, "" before the first that loaded.
    const QString& drawingPath() const { return m_path; }
    // The drawing last loaded, or null.
    QSvgRenderer* renderer() const { return m_renderer.get(); }

    // Another use of the same picture box (the on-screen schematic with its
    // component list): while set, `paint` draws the whole picture instead of
    // the framed preview. An empty function gives the preview back.
    using Painter = std::function<void(QPainter& painter, const QRect& picture)>;
    void setPainter(Painter paint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_programFolder;
    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
    Painter m_painter;
};

} // namespace norix
