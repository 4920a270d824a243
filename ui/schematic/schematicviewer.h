#pragma once
// The schematic viewer FrmSche: the drawing of the circuit variant over the
// whole screen, a caption with the project title, Print (one landscape page
// on the page printer, the drawing as vectors) and Back to the window that
// opened it. The viewer is made at every opening and deletes itself on Back;
// the opener hides itself meanwhile and shows itself again on backPressed.

#include "pageprinter.h"
#include "printoutput.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSvgRenderer;

namespace norix {

class Shell;

// Which window opened the viewer, and gets the screen back on Back.
enum class ScheReturnTo { MainWindow = 1, StabilityPage = 2 };

// The picture box PctFrmSche: the drawing scaled into the box, its
// proportions kept, on white.
class SchematicPicture : public QWidget {
    Q_OBJECT
public:
    explicit SchematicPicture(QWidget* parent);
    ~SchematicPicture() override;

    // Loads an SVG drawing; false (and nothing on view) when it cannot be read.
    bool load(const QString& path);
    bool hasDrawing() const { return m_renderer != nullptr; }
    const QString& path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

class SchematicViewer : public QWidget {
    Q_OBJECT
public:
    // Where Print sends its page (no page printer: the user cancelled). The
    // default prints on the system's default printer, and where there is
    // none asks through the shell for a PDF file, suggesting `suggestedName`.
    using PrintOutput = norix::PrintOutput;
    using PrinterSource = std::function<PrintOutput(Shell& shell, const QString& suggestedName)>;

    // Loads the viewer: the caption label "Schematic  -  <title> Project",
    // the drawing of `circuitVariant` (none outside 0..11 or when it cannot
    // be read), the window over the whole screen, the layout, the arrow pointer.
    SchematicViewer(Shell& shell, const QString& programFolder, int circuitVariant,
                    const QString& projectTitle, ScheReturnTo returnTo, QWidget* parent = nullptr);
    ~SchematicViewer() override;

    ScheReturnTo returnTo() const { return m_returnTo; }
    int circuitVariant() const { return m_circuitVariant; }
    SchematicPicture* picture() const { return m_picture; }
    QLabel* captionLabel() const { return m_caption; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* backButton() const { return m_back; }

    void setPrinterSource(PrinterSource source) { m_printerSource = std::move(source); }

    // Print: the page through the printer source, with the busy pointer and
    // the buttons hidden while it prints. A failure of the output is shown
    // once as a message.
    void print();
    // The page itself on `printer`: landscape, the caption in light red at
    // tab column 10, the logo at the top right, the drawing at its own size
    // at (-400, 1000); the page and the document ended; afterwards the
    // printer is back to portrait and black. A missing logo or drawing is
    // left out.
    void printPage(PagePrinter& printer);

    // Back: the viewer closes and deletes itself; closing it in any other
    // way does the same. Either way backPressed comes once, first.
    void back();

    // The default printer source.
    static PrintOutput DefaultPrinter(Shell& shell, const QString& suggestedName);

signals:
    // The opener shows itself again (the main window with ReturningToMain set).
    void backPressed(ScheReturnTo returnTo);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void arrange();

    Shell& m_shell;
    QString m_programFolder;
    int m_circuitVariant;
    ScheReturnTo m_returnTo;
    SchematicPicture* m_picture;
    QLabel* m_caption;
    QPushButton* m_print;
    QPushButton* m_back;
    QLabel* m_logoBox; // PctProvvis: holds the logo while a page prints
    PrinterSource m_printerSource;
    bool m_returned = false;
};

} // namespace norix
