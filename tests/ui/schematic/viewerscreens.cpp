// Saves PNGs of the schematic viewer for looking at it:
//   xvfb-run -s "-screen 0 1280x1024x24" build/bin/viewer_screens DIR
// One picture per circuit variant, the window at the screen's size.

#include "fakeshell.h"
#include "programfolder.h"
#include "schematicviewer.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_screens OUTPUT_FOLDER\n");
        return 2;
    }
    norix::FakeShell shell;
    for (int variant = 0; variant < 12; ++variant) {
        norix::SchematicViewer viewer(shell, norix::ProgramFolder(), variant,
                                      QStringLiteral("charger.sro"),
                                      norix::ScheReturnTo::MainWindow);
        viewer.show();
        QTest::qWait(50);
        viewer.grab().save(
            QStringLiteral("%1/viewer-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(variant));
    }
    return 0;
}
