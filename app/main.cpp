// norix-design: the desktop program. It starts on the start-up screen;
// "norix-design FILE.sro" opens that project in the main window at the
// first Continue (the way a file manager opens a project by double click).
//
// For developers: NORIX_SCREENSHOT=<file.png> grabs the window on view once
// the event loop has settled, saves it and ends the program.

#include "fontconfiguration.h"
#include "programfolder.h"
#include "qtshell.h"
#include "replacefile.h"
#include "startupscreen.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <future>
#include <string_view>
#include <thread>

namespace {

constexpr int ScreenshotDelayMs = 1500;

} // namespace

int main(int argc, char* argv[]) {
    std::jthread fontConfiguration = norix::StartReadingFontConfiguration();
    // The start-up screen's pictures are read while the application connects
    // to the display, which is mostly waiting.
    const QString programFolder = norix::ProgramFolder();
    std::future<norix::StartupPictures> pictures =
        std::async(std::launch::async, norix::ReadStartupPictures, programFolder);
    QApplication app(argc, argv);
    if (fontConfiguration.joinable())
        fontConfiguration.join();
    // The name of the user's data and cache folders; the windows carry the
    // program's title themselves.
    QApplication::setApplicationName(QStringLiteral("norix-design"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(norix::ApplicationTitle());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("A project file (.sro) to open at start."),
                                 QStringLiteral("[FILE.sro]"));
    parser.process(app);

    // The screen font's search runs while the screen makes its widgets (after
    // the command line, whose --help and --version end the program at once).
    std::jthread screenFont(norix::ResolveStartupScreenFont);

    norix::QtShell shell;
    norix::StartupScreen startup(shell, norix::SystemNumberLocale(), programFolder, pictures.get());
    QObject::connect(&startup, &norix::StartupScreen::programEndRequested, &app,
                     &QApplication::quit, Qt::QueuedConnection);
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty())
        startup.setProjectToOpen(files.constFirst());
    startup.show();

    const QString screenshot = qEnvironmentVariable("NORIX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(ScreenshotDelayMs, &startup, [&startup, screenshot] {
            QWidget* shown = QApplication::activeWindow() ? QApplication::activeWindow() : &startup;
            // Drawn into memory in the format the suffix names, then written
            // whole like every file of the program.
            QByteArray picture;
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            const QByteArray format = QFileInfo(screenshot).suffix().toLatin1();
            const std::filesystem::path file(QFile::encodeName(screenshot).toStdString());
            norix::ReplaceOutcome written{norix::ReplaceStep::Write,
                                          "the picture cannot be drawn as " + format.toStdString()};
            if (shown->grab().save(&buffer, format.constData()))
                written = norix::ReplaceFileWith(
                    file, std::string_view(picture.constData(), std::size_t(picture.size())));
            if (!written.ok())
                std::fprintf(stderr, "norix-design: %s\n",
                             norix::ReplaceFailureMessage("The screenshot", file, written).c_str());
            QCoreApplication::exit(written.ok() ? 0 : 1);
        });
    }
    return app.exec();
}
