// norix-design: the desktop program. Until the start-up screen exists,
// starting the program is a fresh start of the main window.
//
// For developers: NORIX_SCREENSHOT=<file.png> grabs the window once the
// event loop has settled, saves it and ends the program.

#include "mainwindow.h"
#include "qtshell.h"

#include <QApplication>
#include <QTimer>

namespace {

constexpr int ScreenshotDelayMs = 1500;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(norix::ApplicationTitle());

    norix::QtShell shell;
    norix::MainWindow window(shell);
    window.showMaximized();
    window.activateWindow();
    window.activate();

    const QString screenshot = qEnvironmentVariable("NORIX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(ScreenshotDelayMs, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
