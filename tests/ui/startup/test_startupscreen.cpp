// The start-up screen: the clearing of the temporary folder, the pictures,
// the four buttons with the information box, and the way to the main window
// and back, with a FakeShell in place of the desktop.

#include "fakeshell.h"
#include "identificationpage.h"
#include "inputfield.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "projectflows.h"
#include "startupscreen.h"
#include "temporaryfolder.h"
#include "windowparts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <future>

using namespace norix;

namespace {

// Missing parent folders are made first, so a test can name a path several levels deep in one
// call. A failure ends the whole run through qFatal, because QVERIFY would only return from this
// helper and let the test go on without its file.
void writeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The format is named outright, so the path's suffix plays no part. The single flat colour
// matters: thePictureKeepsItsProportions finds the drawn picture by searching for exactly
// Qt::darkCyan, so the two must change together.
void writePicture(const QString& path, QSize size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    if (!picture.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
}

// A program folder of our own, with or without the pictures and the response form.
struct ProgramFolderFixture {
    // The body can already call file(), although dir is declared last, because members are
    // constructed before the constructor body runs. The two flags let a test leave out the
    // pictures or the form. The folder and all in it are removed when the fixture is destroyed.
    explicit ProgramFolderFixture(bool pictures = true, bool responseForm = true) {
        if (pictures) {
            writePicture(file("bmp/lo1.bmp"), {160, 60});
            writePicture(file("bmp/bm.bmp"), {320, 240});
        }
        // A header line is enough: the tests look at which path reaches the shell, and FakeShell
        // stands where a viewer would read the contents.
        if (responseForm)
            writeFile(file("pdf/respo.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
    }
    // Only builds the path and creates nothing, so it also serves for files that are meant to be
    // missing or to appear later.
    QString file(const char* relative) const { return dir.filePath(QString::fromLatin1(relative)); }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

// The member order is a rule. Members are destroyed in reverse, so the screen goes first, while
// the shell and the folder it was given still exist.
struct Screen {
    explicit Screen(bool pictures = true, bool responseForm = true)
        : folder(pictures, responseForm) {
        // The fixed size is set before show(), so the geometry checks work on a known area of 1280
        // by 1024.
        screen = std::make_unique<StartupScreen>(shell, NumberLocale::point(), folder.path());
        screen->resize(1280, 1024);
        screen->show();
        // Building the screen already logs "busy" and "arrow". They are dropped here so that a
        // test compares just the calls its own clicks cause.
        shell.clear();
    }
    // Searches all levels below the screen by type and object name. A missing widget ends the run
    // instead of returning null, so callers use the result unchecked. To test that a widget is
    // absent, call findChild directly, as the information box test does.
    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = screen->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget named %s", name);
        return widget;
    }
    // The order is the row on screen from left to right.
    // missingPicturesStayEmptyAndTheButtonsStillShow pairs it by index with the captions and
    // compares neighbours, so a reordering here breaks that test.
    QList<QPushButton*> fourButtons() const {
        return {screen->continueButton(), screen->exitButton(), screen->infoButton(),
                screen->responseButton()};
    }

    FakeShell shell;
    ProgramFolderFixture folder;
    std::unique_ptr<StartupScreen> screen;
};

// Holds the handler that was in place before quietOffscreen, so that messages can be passed on to
// it. It is filled in initTestCase.
QtMessageHandler defaultHandler = nullptr;

// Drops the notes about propagateSizeHints, which the offscreen platform prints when windows are
// shown, and passes everything else on unchanged, so real warnings still appear in the test log.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints")))
        defaultHandler(type, context, message);
}

} // namespace

// Each test builds its own temporary folders and screens, so a test can be run alone and leaves no
// files for the next one.
class StartupScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. Test mode moves the standard locations to
    // separate test folders, so the per-user temporary folder checked below is not the one in the
    // user's real cache.
    void initTestCase() {
        defaultHandler = qInstallMessageHandler(quietOffscreen);
        QStandardPaths::setTestModeEnabled(true);
    }

    void clearingRemovesOnlyWhatIsInsideTheFolder();
    void aFolderThatIsALinkIsNotFollowed();
    void temporaryFolderIsPerUserWhenTheProgramFolderIsLocked();
    void loadingClearsTheTemporaryFolderAndShowsThePictures();
    void missingPicturesStayEmptyAndTheButtonsStillShow();
    void picturesReadOnAnotherThreadAreTheOnesShown();
    // A slot ending in _data is not a test itself: Qt Test calls it to fill the table, then runs
    // the slot of the same name once per row.
    void thePictureKeepsItsProportions_data();
    void thePictureKeepsItsProportions();
    void infoBoxLeavesOnlyItsBackButtonResponding();
    void infoBoxNamesThisProjectWithItsLegalNotice();
    void responseFormOpensThroughTheDesktop_data();
    void responseFormOpensThroughTheDesktop();
    void exitAndClosingEndTheProgram();
    void continueOpensAFreshMainWindowAndBackReturnsAsLeft();
    void aProjectGivenAtStartIsOpenedAtContinue();
    void theProjectRecordOutlivesTheMainWindow();
};

// Fills a folder with ordinary files and links, clears it, and then checks both the counts and the
// link targets outside, which must survive.
void StartupScreenTest::clearingRemovesOnlyWhatIsInsideTheFolder() {
    QTemporaryDir root;
    const QString temp = root.filePath(QStringLiteral("temp"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.txt"));
    writeFile(outside + QStringLiteral("/inner/keep.txt"));
    writeFile(temp + QStringLiteral("/chart.bmp"));
    // A hidden file is left out of a plain QDir listing. If the clearing missed it, the folder
    // would not be empty and could not be removed.
    writeFile(temp + QStringLiteral("/.hidden"));
    // A name without a dot would slip through a "*.*" filter in Qt, so this catches a clearing
    // that selects by such a pattern.
    writeFile(temp + QStringLiteral("/no extension"));
    QVERIFY(
        QFile::link(outside + QStringLiteral("/keep.txt"), temp + QStringLiteral("/file-link")));
    QVERIFY(QFile::link(outside + QStringLiteral("/inner"), temp + QStringLiteral("/folder-link")));
    // The target does not exist, so QFileInfo::exists() is false for this link although the entry
    // is there. A clearing that asks for existence first would leave it behind.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")), temp + QStringLiteral("/dangling")));

    ClearOutcome outcome = ClearTemporaryFolder(temp);
    // Three ordinary files and three links make 6: a link counts as one removed file, and what it
    // points to is not counted.
    QCOMPARE(outcome.filesRemoved, 6);
    QVERIFY(outcome.folderRemoved);
    QVERIFY(!QFileInfo::exists(temp));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/inner/keep.txt")));

    // A sub-folder is not entered: it and the folder around it stay.
    writeFile(temp + QStringLiteral("/sub/kept.txt"));
    // The clearing above removed temp, and writeFile has just made it again with the sub-folder.
    // Now gone.tmp is the one file directly inside, so the count is 1, and sub keeps the folder
    // from being removed.
    writeFile(temp + QStringLiteral("/gone.tmp"));
    outcome = ClearTemporaryFolder(temp);
    QCOMPARE(outcome.filesRemoved, 1);
    QVERIFY(!outcome.folderRemoved);
    QVERIFY(QFileInfo::exists(temp + QStringLiteral("/sub/kept.txt")));

    // No folder at all is no error.
    outcome = ClearTemporaryFolder(root.filePath(QStringLiteral("never made")));
    // folderRemoved tells whether this call removed the folder, not whether the folder is absent,
    // so it is false here.
    QCOMPARE(outcome.filesRemoved, 0);
    QVERIFY(!outcome.folderRemoved);
}

// Here the temporary folder itself is a link. Neither the files behind it nor the link may go,
// since clearing through it would delete files in an unrelated folder.
void StartupScreenTest::aFolderThatIsALinkIsNotFollowed() {
    QTemporaryDir root;
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere + QStringLiteral("/precious.sro"));
    const QString temp = root.filePath(QStringLiteral("temp"));
    QVERIFY(QFile::link(elsewhere, temp));

    const ClearOutcome outcome = ClearTemporaryFolder(temp);
    QCOMPARE(outcome.filesRemoved, 0);
    QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/precious.sro")));
    // isSymLink() looks at the link itself, while exists() would follow it and answer for the
    // target.
    QVERIFY(QFileInfo(temp).isSymLink());
}

// Checks both choices: temp inside a program folder that can be written, else temp under the
// user's cache location.
void StartupScreenTest::temporaryFolderIsPerUserWhenTheProgramFolderIsLocked() {
    QTemporaryDir program;
    QCOMPARE(TemporaryFolder(program.path()), program.filePath(QStringLiteral("temp")));
    // A folder this user cannot write (here: one that does not exist).
    const QString locked = program.filePath(QStringLiteral("not there"));
    // A path that does not exist gives the same answer under an administrator account, which
    // permission bits would not hold back.
    const QString perUser = TemporaryFolder(locked);
    QVERIFY(!perUser.startsWith(locked));
    QCOMPARE(perUser, QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                          .filePath(QStringLiteral("temp")));
}

// Builds the screen directly instead of through Screen, because the old file must be there before
// the constructor runs and the constructor's own shell calls are to be checked.
void StartupScreenTest::loadingClearsTheTemporaryFolderAndShowsThePictures() {
    FakeShell shell;
    ProgramFolderFixture folder;
    writeFile(folder.file("temp/old.bmp"));
    StartupScreen screen(shell, NumberLocale::point(), folder.path());
    QCOMPARE(screen.objectName(), QStringLiteral("FrmIni"));
    QCOMPARE(screen.temporaryFolder(), folder.file("temp"));
    QVERIFY(!QFileInfo::exists(folder.file("temp")));
    // The order matters as well as the content: the arrow comes last, so the busy pointer does not
    // stay after loading.
    QCOMPARE(shell.calls, (QStringList{QStringLiteral("busy"), QStringLiteral("arrow")}));

    // The labels hold the pictures at file size. Fitting to the label shows in what is drawn,
    // which thePictureKeepsItsProportions checks by grabbing the label.
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("PaLogo"))->pixmap().size(), QSize(160, 60));
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("PaPicDis"))->pixmap().size(),
             QSize(320, 240));
    // The comparison is exact, so the trailing space in the first text and the double space in the
    // last are part of what is expected.
    const QStringList texts{QStringLiteral("Norix XXX "), QStringLiteral("Design"),
                            QStringLiteral("Software"), QStringLiteral("VER.  1.0")};
    const char* panels[] = {"PaLblTitolo", "PaLblTito1", "PaLblTito2", "PaLblRev"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(screen.findChild<QLabel*>(QString::fromLatin1(panels[i]))->text(), texts[i]);
    QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("LblRight2"))->text(),
             QStringLiteral("1st Edition,   August 1997."));
}

// Compares a screen that is handed its pictures with one that reads them itself from the same
// folder: both must show the same pixels.
void StartupScreenTest::picturesReadOnAnotherThreadAreTheOnesShown() {
    FakeShell shell;
    ProgramFolderFixture folder;
    // std::launch::async forces a separate thread, where the default policy could run the reading
    // on this one. get() waits for it, so the reading is over before a screen is built.
    StartupPictures read = std::async(std::launch::async, ReadStartupPictures, folder.path()).get();
    QCOMPARE(read.logo.size(), QSize(160, 60));
    // The pictures are moved into the screen, so read must not be used after this; its size is
    // checked before.
    StartupScreen given(shell, NumberLocale::point(), folder.path(), std::move(read));
    StartupScreen itself(shell, NumberLocale::point(), folder.path());
    for (const char* name : {"PaLogo", "PaPicDis"}) {
        const QImage shown =
            given.findChild<QLabel*>(QString::fromLatin1(name))->pixmap().toImage();
        // Without this check two empty pictures would compare equal and the test would pass with
        // nothing shown.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, itself.findChild<QLabel*>(QString::fromLatin1(name))->pixmap().toImage());
    }
}

// The rows cover both limits: 960 by 500 has a ratio of 1.92 and 300 by 600 one of 0.5, so the
// picture may be bounded by the width or by the height of its area.
void StartupScreenTest::thePictureKeepsItsProportions_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("wide picture, 1280x1024") << QSize(960, 500) << QSize(1280, 1024);
    QTest::newRow("wide picture, wide screen") << QSize(960, 500) << QSize(1920, 1080);
    QTest::newRow("tall picture") << QSize(300, 600) << QSize(1280, 1024);
}

void StartupScreenTest::thePictureKeepsItsProportions() {
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    Screen s;
    // Replaces the picture after s has loaded its own. s only lends its shell and folder; the
    // second screen, built next, is the one that reads the new file.
    writePicture(s.folder.file("bmp/bm.bmp"), picture);
    StartupScreen startup(s.shell, NumberLocale::point(), s.folder.path());
    startup.resize(screen);
    startup.show();
    auto* label = startup.findChild<QLabel*>(QStringLiteral("PaPicDis"));
    const QImage shown = label->grab().toImage();
    // Where the picture's colour is: its bounding box is the drawn picture.
    QRect drawn;
    // Joins each pixel of the exact colour into one rectangle; joining with the empty start value
    // gives just the pixel. Edge pixels blended with the background do not match, so the result
    // can be slightly smaller than the picture.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == QColor(Qt::darkCyan))
                drawn |= QRect(x, y, 1, 1);
    QVERIFY(!drawn.isEmpty());
    const double ratio = double(picture.width()) / picture.height();
    // The tolerance is two per cent of the ratio, to allow for whole pixels. For 1.92 that is
    // about 0.038: a picture drawn 600 by 313 gives about 1.917 and passes.
    QVERIFY2(qAbs(double(drawn.width()) / drawn.height() - ratio) < 0.02 * ratio,
             qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
    // As large as the area allows, in its middle.
    QVERIFY(drawn.width() >= label->width() - 1 || drawn.height() >= label->height() - 1);
    // One pixel of play, since an odd remainder cannot be split evenly and QRect::center() rounds
    // to whole pixels.
    QVERIFY(qAbs(drawn.center().x() - label->rect().center().x()) <= 1);
    QVERIFY(qAbs(drawn.center().y() - label->rect().center().y()) <= 1);
}

// With neither pictures nor form in the folder, the screen must still come up with every button
// usable, the response button included: a missing form is reported at the click, not by disabling
// the button.
void StartupScreenTest::missingPicturesStayEmptyAndTheButtonsStillShow() {
    Screen s(false, false);
    QVERIFY(s.find<QLabel>("PaLogo")->pixmap().isNull());
    QVERIFY(s.find<QLabel>("PaPicDis")->pixmap().isNull());
    const QStringList captions{QStringLiteral("Continue"), QStringLiteral("Exit"),
                               QStringLiteral("Info"), QStringLiteral("Response Form")};
    const QList<QPushButton*> buttons = s.fourButtons();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons[i]->text(), captions[i]);
        QVERIFY(buttons[i]->isVisible() && buttons[i]->isEnabled());
        QVERIFY(s.screen->rect().contains(buttons[i]->geometry()));
        // One row, left to right.
        QCOMPARE(buttons[i]->y(), buttons[0]->y());
        // right() is the last column inside the button, x + width - 1. A button at 100 that is 80
        // wide ends at 179, so the next may start at 180: touching is allowed, overlapping is not.
        if (i > 0)
            QVERIFY(buttons[i]->x() > buttons[i - 1]->geometry().right());
    }
}

void StartupScreenTest::infoBoxLeavesOnlyItsBackButtonResponding() {
    Screen s;
    QFrame* box = s.screen->infoBox();
    // The box exists from the start and is merely hidden, so infoBox() can be used before the
    // first click.
    QVERIFY(!box->isVisible());
    s.screen->infoButton()->click();
    QVERIFY(box->isVisible());
    for (QPushButton* button : s.fourButtons())
        QVERIFY(!button->isEnabled());
    QVERIFY(s.screen->infoBackButton()->isEnabled());
    // Centred on the screen and over the picture.
    QVERIFY(qAbs(box->geometry().center().x() - s.screen->rect().center().x()) <= 1);
    QVERIFY(box->geometry().intersects(s.find("PaPicDis")->geometry()));

    s.screen->infoBackButton()->click();
    QVERIFY(!box->isVisible());
    for (QPushButton* button : s.fourButtons())
        QVERIFY(button->isEnabled());
    // Opening and closing the box goes past the shell altogether: no busy pointer, no message. The
    // list was emptied in Screen, so any entry would come from these two clicks.
    QCOMPARE(s.shell.calls, QStringList());
}

void StartupScreenTest::infoBoxNamesThisProjectWithItsLegalNotice() {
    Screen s;
    // The box's texts are made when it is first shown.
    QVERIFY(!s.screen->findChild<QPlainTextEdit*>(QStringLiteral("TxtInfo")));
    s.screen->infoButton()->click();
    QCOMPARE(s.find<QLabel>("LblInfotito")->text(), QStringLiteral("NorixXXX Design Software"));
    // pointSizeF() is needed for the fraction; pointSize() would round 9.6 to 10.
    QCOMPARE(s.find<QLabel>("LblInfotito")->font().pointSizeF(), 9.6);
    QCOMPARE(s.find<QLabel>("LblInforight1")->text(), QStringLiteral("1st Edition  August 1997."));
    auto* legal = s.find<QPlainTextEdit>("TxtInfo");
    QVERIFY(legal->isVisible());
    QVERIFY(legal->isReadOnly());
    QCOMPARE(legal->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString notice = legal->toPlainText();
    QVERIFY(notice.size() > 800 && notice.size() < 1100);
    // The notice is one paragraph, so its lines on screen come from the widget's wrapping and not
    // from breaks in the text.
    QVERIFY(!notice.contains(QLatin1Char('\n')));
    for (const char* label :
         {"LblInforight", "LblInfoname", "LblInfoname1", "LblRight", "LblRight1"}) {
        const QString text = s.find<QLabel>(label)->text();
        QVERIFY2(text.contains(QLatin1String("1997")) || text.contains(QLatin1String("Norix")),
                 qPrintable(text));
    }
    // Every line of the box lies inside it, the notice above Back.
    const QRect inside = s.screen->infoBox()->rect();
    // Only direct children are taken, because geometry() is relative to the parent. The inner
    // widgets of the text field have positions within that field and cannot be compared with the
    // box.
    for (QWidget* child : s.screen->infoBox()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
    QVERIFY(legal->geometry().bottom() < s.screen->infoBackButton()->y());
}

// The rows are the three outcomes of a click: the form opens, the form is there but the viewer
// does not start, and the form is missing. The message column holds a part of the expected text,
// not all of it.
void StartupScreenTest::responseFormOpensThroughTheDesktop_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("viewerStarts");
    QTest::addColumn<QString>("message"); // "" when it opens
    QTest::newRow("opens") << true << true << QString();
    QTest::newRow("viewer fails") << true << false
                                  << QStringLiteral(
                                         "Application already running !!!!  (Use  Alt + Tab)");
    QTest::newRow("file missing") << false << true << QStringLiteral("cannot be found");
}

// Builds the expected shell log step by step. "opens" gives busy, document, arrow; "viewer fails"
// adds beep and message before the arrow; "file missing" gives busy, beep, message, arrow.
void StartupScreenTest::responseFormOpensThroughTheDesktop() {
    QFETCH(bool, fileThere);
    QFETCH(bool, viewerStarts);
    QFETCH(QString, message);
    Screen s(true, fileThere);
    s.shell.documentOpens = viewerStarts;
    s.screen->responseButton()->click();

    const QString path = s.folder.file("pdf/respo.pdf");
    QStringList expected{QStringLiteral("busy")};
    // For a missing file the desktop is not asked at all, so no document entry may appear.
    if (fileThere)
        expected << QStringLiteral("document ") + path;
    if (!message.isEmpty()) {
        // The message box itself shows over the arrow (QtShell).
        expected << QStringLiteral("beep");
        // The count is checked before front() is used, since front() on an empty list is
        // undefined.
        QCOMPARE(s.shell.messages.size(), 1);
        QVERIFY2(s.shell.messages.front().contains(message), qPrintable(s.shell.messages.front()));
        // The full text is taken from the message just checked, so this line tests its place in
        // the log, its icon and its button.
        expected << QStringLiteral("message exclamation ok: ") + s.shell.messages.front();
    }
    expected << QStringLiteral("arrow");
    QCOMPARE(s.shell.calls, expected);
    QVERIFY(!s.shell.busyPointer());
    // The screen goes on as before.
    QVERIFY(s.screen->isVisible() && s.screen->continueButton()->isEnabled());
}

// The screen asks for the end by a signal and does not quit by itself, which is why the test can
// go on after it. Closing the window must count the same as Exit, and each must signal once.
void StartupScreenTest::exitAndClosingEndTheProgram() {
    {
        Screen s;
        QSignalSpy ended(s.screen.get(), &StartupScreen::programEndRequested);
        s.screen->exitButton()->click();
        QCOMPARE(ended.count(), 1);
        // No arrow follows: after Exit the pointer stays busy.
        QCOMPARE(s.shell.calls, QStringList{QStringLiteral("busy")});
    }
    {
        Screen s;
        QSignalSpy ended(s.screen.get(), &StartupScreen::programEndRequested);
        s.screen->close();
        QCOMPARE(ended.count(), 1);
    }
}

void StartupScreenTest::continueOpensAFreshMainWindowAndBackReturnsAsLeft() {
    Screen s;
    s.screen->infoButton()->click();
    s.screen->infoBackButton()->click();
    QPushButton* focusedBefore = s.screen->infoButton();

    s.screen->continueButton()->click();
    // QPointer turns null when the window is destroyed, which is how the test sees below that it
    // is really gone.
    QPointer<MainWindow> first = s.screen->mainWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(!s.screen->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Project Parameters  -  Untitled Project"));
    QVERIFY(test::identificationPage(first)->isVisible());
    QVERIFY(!first->state().ReturningToMain);
    QVERIFY(!s.shell.busyPointer());

    test::identificationPage(first)->code()->setText(QStringLiteral("typed"));
    // Clears the mark for unsaved changes, so Back has nothing to ask about. The typed text stays,
    // and would show up in the next window if anything were reused.
    first->session().setModified(false);
    s.shell.clear();
    test::identificationPage(first)->backButton()->click();
    QVERIFY(s.screen->isVisible());
    // The window may be deleted later, from the event loop. QTRY_VERIFY keeps processing events
    // until the pointer is null or its time limit is reached.
    QTRY_VERIFY(!first); // closed and gone
    QVERIFY(!s.screen->infoBox()->isVisible());
    QVERIFY(focusedBefore->isEnabled());
    QCOMPARE(s.shell.messages, QStringList()); // nothing unsaved, nothing asked

    // The next Continue loads a new window with a fresh project.
    s.screen->continueButton()->click();
    MainWindow* second = s.screen->mainWindow();
    QVERIFY(second);
    QCOMPARE(test::identificationPage(second)->code()->text(), QString());
}

// Follows one screen through three Continues: with a project that can be read, with none, and with
// a name that does not exist. The window is fetched again after each Continue, because Back closes
// the previous one.
void StartupScreenTest::aProjectGivenAtStartIsOpenedAtContinue() {
    Screen s;
    s.screen->setProjectToOpen(QStringLiteral(NORIX_FIXTURES_DIR "/variant-4.sro"));
    s.screen->continueButton()->click();
    MainWindow* window = s.screen->mainWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Project Parameters  -  variant-4.sro"));
    QCOMPARE(test::identificationPage(window)->code()->text(), QStringLiteral("V4"));
    QVERIFY(test::identificationPage(window)->continueButton()->isEnabled());
    // Loading fills the controls, and that must not count as a change by the user.
    QVERIFY(!window->session().modified());
    QVERIFY(window->session().restoreChoices());

    // Only at the first Continue: after Back the next window starts afresh.
    test::identificationPage(window)->backButton()->click();
    s.screen->continueButton()->click();
    QCOMPARE(test::identificationPage(s.screen->mainWindow())->code()->text(), QString());

    // A name that cannot be read is told, and the window stays a fresh project.
    test::identificationPage(s.screen->mainWindow())->backButton()->click();
    // Forgets the calls of the earlier steps, so the single message counted below belongs to the
    // failed opening.
    s.shell.clear();
    s.screen->setProjectToOpen(s.folder.file("project/not there.sro"));
    s.screen->continueButton()->click();
    QCOMPARE(s.shell.messages.size(), 1);
    QVERIFY2(s.shell.messages.front().contains(QLatin1String("not there.sro")),
             qPrintable(s.shell.messages.front()));
    QCOMPARE(s.screen->mainWindow()->windowTitle(),
             QStringLiteral("Project Parameters  -  Untitled Project"));
    // The name that failed is not kept as the path of the fresh project.
    QVERIFY(s.screen->mainWindow()->session().path().empty());
}

// Opens a project with extra slot values, goes back, saves a fresh project from a second window,
// and reads that file. The extra values can only reach it through a record that outlived the first
// window.
void StartupScreenTest::theProjectRecordOutlivesTheMainWindow() {
    // A file whose slots 43 to 50 hold values no control shows.
    ProjectRecord stored;
    QFile fixture(QStringLiteral(NORIX_FIXTURES_DIR "/variant-4.sro"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    DecodeProjectFile(fixture.readAll().toStdString(), stored);
    // Both ends are included, so eight slots are filled, each with its own text from "kept 43" to
    // "kept 50"; a value that lands in the wrong slot is noticed.
    for (int slot = 43; slot <= 50; ++slot)
        stored.set(slot, SlotValue::text("kept " + std::to_string(slot)));
    Screen s;
    // The fixture makes only the picture and form folders, so the project folder is added before
    // anything is saved there.
    QVERIFY(QDir(s.folder.path()).mkpath(QStringLiteral("project")));
    const QString opened = s.folder.file("project/extra.sro");
    QVERIFY(SaveRecordToFile(stored, opened.toStdString()).ok());

    s.screen->setProjectToOpen(opened);
    s.screen->continueButton()->click();
    test::identificationPage(s.screen->mainWindow())->backButton()->click();
    // The next main window starts a fresh project; the record is the run's.
    s.screen->continueButton()->click();
    MainWindow* window = s.screen->mainWindow();
    QVERIFY(window);
    QCOMPARE(test::identificationPage(window)->code()->text(), QString());
    test::identificationPage(window)->code()->setText(QStringLiteral("NEW"));
    // The fresh project has no name of its own, and the save goes to project/sro.sro in the
    // program folder. The opened file is called extra.sro, so the two cannot be confused when the
    // result is read.
    test::projectFlows(window)->save();

    ProjectRecord saved;
    const FileOutcome read =
        ReadFileIntoRecord(s.folder.file("project/sro.sro").toStdString(), saved);
    QVERIFY2(read.ok(), read.error.c_str());
    // Slot 1 holds the code typed in the second window, which proves that the file comes from this
    // save.
    QCOMPARE(QString::fromStdString(SlotToText(saved.slot(1), NumberLocale::point())),
             QStringLiteral("NEW"));
    for (int slot = 43; slot <= 50; ++slot)
        QVERIFY2(saved.slot(slot) == stored.slot(slot), qPrintable(QString::number(slot)));
    delete window; // saved: nothing to ask
}

// Makes the main function with a QApplication, as widgets need. The moc file is included after the
// class because Q_OBJECT is used in this source file and the generated code needs the full
// declaration.
QTEST_MAIN(StartupScreenTest)
#include "test_startupscreen.moc"
