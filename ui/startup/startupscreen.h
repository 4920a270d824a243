#pragma once
// The start-up screen FrmIni: the first window of the program. Loading it
// clears the temporary folder; it then shows the title page with the logo,
// the title panels, the picture and four buttons. "Continue" opens the main
// window on a fresh project, "Exit" (or closing the screen) ends the
// program, "Info" shows the information box and "Response Form" opens the
// response form in the desktop's viewer.
//
// The screen stays loaded while the main window is on view. The main
// window's Back from its identification page closes that window and shows
// this screen again as it was left; the next Continue loads a new main window.
// The ProjectRecord is the program run's and lives here: every main window
// works on the same one, so slots no control fills survive Back and Continue.

#include "inputlocale.h"
#include "mainwindow.h"
#include "programfolder.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace norix {

class Shell;

// The screen's two pictures as read from a program folder (a missing one is
// a null image). Reading them is safe on any thread, so the program reads
// them while it connects to the display.
struct StartupPictures {
    QImage logo;
    QImage picture;
};
StartupPictures ReadStartupPictures(const QString& programFolder);

// Finds the font the screen's texts are drawn in, which on a desktop without
// the requested family means the font database's fallback search, the
// costliest step of the screen's first layout. The search's result is kept
// for the whole program and the database is safe on any thread, so the
// program runs this while the screen builds its widgets; the screen then
// finds the same font as it always would.
void ResolveStartupScreenFont();

class StartupScreen : public QWidget {
    Q_OBJECT
public:
    // Loads the screen (every step runs even when an earlier one fails):
    // the temporary folder cleared, the window over the screen, the pictures
    // loaded (a missing one stays empty), the information box filled.
    StartupScreen(Shell& shell, NumberLocale locale = SystemNumberLocale(),
                  QString programFolder = ProgramFolder(), QWidget* parent = nullptr);
    // The same with the pictures of `programFolder` read beforehand.
    StartupScreen(Shell& shell, NumberLocale locale, QString programFolder,
                  StartupPictures pictures, QWidget* parent = nullptr);
    ~StartupScreen() override;

    // A project to open in the main window at the first Continue (the
    // program's command line): it then lands on the identification page
    // with the project restored.
    void setProjectToOpen(const QString& path) { m_projectToOpen = path; }

    // The main window while it is open, else null.
    MainWindow* mainWindow() const { return m_mainWindow; }

    QPushButton* continueButton() const { return m_continue; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* infoButton() const { return m_info; }
    QPushButton* responseButton() const { return m_response; }
    QFrame* infoBox() const { return m_infoBox; }
    // The box's texts and its Back button exist from its first showing.
    QPushButton* infoBackButton() const { return m_infoBack; }

    // The temporary folder this screen cleared at loading.
    const QString& temporaryFolder() const { return m_temporaryFolder; }

    void continueToMainWindow();
    void exitProgram();
    void showInfo();
    void hideInfo();
    void openResponseForm();

signals:
    // "Exit" or the screen closed: the program is to end at once.
    void programEndRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(StartupPictures pictures);
    void arrange();
    void fillInfoBox();
    void arrangeInfoBox();
    void returnFromMainWindow();
    void setButtonsEnabled(bool enabled);

    Shell& m_shell;
    NumberLocale m_locale;
    QString m_programFolder;
    QString m_temporaryFolder;
    QString m_projectToOpen;
    QPointer<MainWindow> m_mainWindow;
    std::shared_ptr<ProjectRecord> m_projectRecord = std::make_shared<ProjectRecord>();

    QFrame* m_panel = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_title1 = nullptr;
    QLabel* m_title2 = nullptr;
    QLabel* m_revision = nullptr;
    QLabel* m_right = nullptr;
    QLabel* m_right1 = nullptr;
    QLabel* m_right2 = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_info = nullptr;
    QPushButton* m_response = nullptr;

    QFrame* m_infoBox = nullptr;
    QLabel* m_infoTitle = nullptr;
    QLabel* m_infoRight = nullptr;
    QLabel* m_infoRight1 = nullptr;
    QLabel* m_infoName = nullptr;
    QLabel* m_infoName1 = nullptr;
    QPlainTextEdit* m_infoText = nullptr;
    QPushButton* m_infoBack = nullptr;
};

// The texts of the screen that are ours to word.
QString StartupLegalNotice();

} // namespace norix
