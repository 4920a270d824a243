// The main window's identification and input pages, driven as a user drives
// them (keys, Tab, clicks) with a FakeShell in place of the desktop.

#include "applicationinputs.h"
#include "catalogue.h"
#include "choicelist.h"
#include "fakeshell.h"
#include "hintbox.h"
#include "identificationpage.h"
#include "inputfield.h"
#include "inputpage.h"
#include "inputstate.h"
#include "inputwidgets.h"
#include "mainwindow.h"
#include "qtshell.h"
#include "regulationdevice.h"
#include "schematicpreview.h"
#include "transformerdesigninputs.h"
#include "transformerinputs.h"
#include "twips.h"
#include "typeddesign.h"
#include "windowparts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QRegularExpression>
#include <QSet>

#include <memory>

using namespace norix;

namespace {

// Twips become whole pixels at every placement, each rounded on its own.
constexpr int PixelRounding = 1;

const QString Incomplete = QStringLiteral("Input is not complete !!!!");

// The drawing a variant's preview shows in the test's program folder. The
// last variant has none, to show that a missing drawing leaves the preview.
constexpr int VariantWithoutDrawing = 11;

// The calls of the shell without the pointer changes.
QStringList withoutPointer(const QStringList& calls) {
    QStringList kept;
    for (const QString& call : calls)
        if (call != QLatin1String("busy") && call != QLatin1String("arrow"))
            kept << call;
    return kept;
}

QString exclamation(const QString& message) {
    return QStringLiteral("message exclamation ok: ") + message;
}

// A program folder of our own: the logo and one small drawing per variant.
class ProgramFolderFixture {
public:
    ProgramFolderFixture() {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("schem"));
        root.mkpath(QStringLiteral("bmp"));
        for (int variant = 0; variant < 12; ++variant) {
            if (variant == VariantWithoutDrawing)
                continue;
            QFile file(root.filePath(QStringLiteral("schem/%1.svg")
                                         .arg(QString::fromStdString(SchematicBaseName(variant)))));
            if (file.open(QIODevice::WriteOnly))
                file.write(
                    QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                      "height=\"20\"><rect width=\"40\" height=\"20\"/></svg>"));
        }
        QImage logo(160, 60, QImage::Format_RGB888);
        logo.fill(Qt::blue);
        logo.save(root.filePath(QStringLiteral("bmp/lo1.bmp")), "BMP");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

struct Window {
    explicit Window(NumberLocale locale = NumberLocale::point(), QSize size = {1280, 1024}) {
        window = std::make_unique<MainWindow>(shell, locale, folder.path());
        test::showActive(*window, size);
        shell.clear();
    }

    template <typename T = QWidget> T* find(const QString& name) const {
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qFatal("no widget named %s", qPrintable(name));
        return widget;
    }
    InputField* field(const QString& name) const { return find<InputField>(name); }
    HintBox* hint() const { return test::inputPage(window)->hintBox(); }
    ChoiceList* devices() const { return find<ChoiceList>(QStringLiteral("CmbDev")); }
    ChoiceList* cores() const { return find<ChoiceList>(QStringLiteral("CmbTipoFerr")); }
    QRadioButton* option(const QString& name) const { return find<QRadioButton>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    InputWindowState& state() const { return window->state(); }
    DesignSession& session() const { return window->session(); }

    void fillIdentification(const QString& code = QStringLiteral("PS-12"),
                            const QString& description = QStringLiteral("Charger"),
                            const QString& date = QStringLiteral("1 May")) {
        test::identificationPage(window)->code()->setText(code);
        test::identificationPage(window)->description()->setText(description);
        test::identificationPage(window)->date()->setText(date);
        test::identificationPage(window)->continueButton()->setEnabled(true);
    }
    void toInputPage() {
        fillIdentification();
        button(QStringLiteral("CmdFra3FrmInpuContinue"))->click();
        shell.clear();
    }
    // Leaves `box` with Tab after giving it the focus and `text`.
    void leave(InputField* box, const QString& text) {
        box->setText(text);
        box->setFocus(Qt::TabFocusReason);
        shell.clear();
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    FakeShell shell;
    ProgramFolderFixture folder;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class InputWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyFilterOfEachClass_data();
    void keyFilterOfEachClass();
    void pickOnlyListsDiscardTyping();
    void leavingAFieldChecksItsRange_data();
    void leavingAFieldChecksItsRange();
    void refusedFieldKeepsTheFocusAgainstAClick();
    void aFieldFocusedWhileTheWindowWasInactiveIsCheckedOnLeaving();
    void powerBoundsFollowTheDevice_data();
    void powerBoundsFollowTheDevice();
    void focusShowsHintsAndTheHintBoxLeadsToTheFirstField();
    void aClickInTheLaidOutBlankTypesBeforeIt();
    void freshStartShowsTheIdentificationPage();
    void identificationContinueNeedsCodeDescriptionAndDate_data();
    void identificationContinueNeedsCodeDescriptionAndDate();
    void typingInTheIdentificationOffersContinueAndSaving();
    void backKeepsTheInputsAndContinueResetsTheDeviceUnlessChoicesAreKept();
    void activationFromAChildWindowKeepsTheProject();
    void deviceListGivesTheCircuitVariant_data();
    void deviceListGivesTheCircuitVariant();
    void regulationSwitchRefillsTheListAndSettlesTheFields();
    void aMissingDrawingLeavesThePreview();
    void tabbingOntoARegulationOptionPreviewsWithoutModifying();
    void transformerChoiceSwapsTheFrames();
    void coreOptionsSwitchSuggestedAndForcedStates();
    void outputPowerSuggestsTheCore_data();
    void outputPowerSuggestsTheCore();
    void internalUpdateSilencesTheListsAndThePower();
    void switchingFrequencyGivesTheGrade_data();
    void switchingFrequencyGivesTheGrade();
    void optionClickUsesTheShorterGradeRule();
    void changesMarkTheProjectModified_data();
    void changesMarkTheProjectModified();
    void specificationSnapshotAndWriteBack();
    void fileMenuAndToolButtons();
    void placeToolbarFollowsToolbarLeft();
    void boxesAndListsAreFoundByTheirCaptions();
    void pagesFitTheScreenWithoutOverlaps_data();
    void pagesFitTheScreenWithoutOverlaps();
    void closingTheWindowChecksNothing();
    void refusalThroughTheDesktopMessageBoxKeepsTheFocus();
};

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about every main window it shows.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints")))
        defaultHandler(type, context, message);
}

} // namespace

void InputWindowTest::initTestCase() {
    defaultHandler = qInstallMessageHandler(quietOffscreen);
}

void InputWindowTest::keyFilterOfEachClass_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    auto row = [](const char* name, const char* field, int key, const char* typed, bool accepted) {
        QTest::newRow(name) << QString::fromLatin1(field) << key << QString::fromLatin1(typed)
                            << accepted;
    };
    row("whole digit", "TxtVoltMin", Qt::Key_7, "7", true);
    row("whole point", "TxtVoltMin", Qt::Key_Period, ".", false);
    row("whole comma", "TxtSwfrequ", Qt::Key_Comma, ",", false);
    row("whole letter", "TxtCoRo", Qt::Key_A, "a", false);
    row("whole minus", "TxtInripple", Qt::Key_Minus, "-", false);
    row("whole enter", "TxtVoltMax", Qt::Key_Return, "\r", false);
    row("decimal point", "TxtEffi", Qt::Key_Period, ".", true);
    row("decimal comma", "TxtOutVol", Qt::Key_Comma, ",", true);
    row("decimal letter e", "TxtScripple", Qt::Key_E, "e", false);
    row("decimal blank", "TxtFcripple", Qt::Key_Space, " ", false);
    row("any letter", "TxtCode", Qt::Key_X, "x", true);
    row("any minus", "TxtDescri", Qt::Key_Minus, "-", true);
}

void InputWindowTest::keyFilterOfEachClass() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Window w;
    InputField* box = w.field(field);
    box->setText(QStringLiteral("12"));
    box->setCursorPosition(2);
    w.shell.clear();

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(box, &press);

    QCOMPARE(box->text(), accepted ? QStringLiteral("12") + typed : QStringLiteral("12"));
    QCOMPARE(w.shell.calls, accepted ? QStringList() : QStringList{QStringLiteral("beep")});

    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), accepted ? QStringLiteral("12") : QStringLiteral("1"));
}

void InputWindowTest::pickOnlyListsDiscardTyping() {
    Window w;
    w.toInputPage();
    w.session().setModified(false);
    for (ChoiceList* list : {w.devices(), w.cores()}) {
        list->setFocus();
        const QString before = list->currentText();
        QTest::keyClicks(list, QStringLiteral("x5"));
        QCOMPARE(list->currentText(), before);
    }
    QCOMPARE(w.shell.calls, QStringList());
    QCOMPARE(w.session().modified(), false);
}

void InputWindowTest::leavingAFieldChecksItsRange_data() {
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // "" when the text is accepted
    const QString separator = SeparatorMessage;
    auto row = [](const char* name, char decimal, const char* field, const char* text,
                  const QString& refusal) {
        QTest::newRow(name) << decimal << QString::fromLatin1(field) << QString::fromLatin1(text)
                            << refusal;
    };
    row("empty passes", '.', "TxtVoltMin", "", {});
    row("a blank passes", '.', "TxtVoltMin", " ", {});
    row("lower bound", '.', "TxtVoltMin", "85", {});
    row("upper bound", '.', "TxtVoltMin", "195", {});
    row("below", '.', "TxtVoltMin", "84",
        QStringLiteral("Minimum AC Input Voltage out of range !!!!"));
    row("above", '.', "TxtVoltMax", "301",
        QStringLiteral("Maximum AC Input Voltage out of range !!!!"));
    row("double blank in the message", '.', "TxtSwfrequ", "9999",
        QStringLiteral("Switching Frequency  out of range !!!!"));
    row("pasted letters", '.', "TxtInripple", "5x",
        QStringLiteral("Input Ripple out of range !!!!"));
    row("efficiency bounds 0.3", '.', "TxtEffi", "0.3", {});
    row("efficiency bounds 0.85", '.', "TxtEffi", "0.85", {});
    row("trailing zero", '.', "TxtEffi", "0.80", separator);
    row("a separator alone", '.', "TxtEffi", ".", separator);
    row("comma where point is used", '.', "TxtEffi", "0,8", separator);
    row("decimal out of range", '.', "TxtEffi", "0.9",
        QStringLiteral("Efficiency out of range !!!!"));
    row("laid-out blank after the number", '.', "TxtOutVol", "12.5 ", {});
    row("comma locale accepts a comma", ',', "TxtEffi", "0,8", {});
    row("comma locale refuses a point", ',', "TxtEffi", "0.8", separator);
    row("comma locale trailing zero", ',', "TxtEffi", "0,80", separator);
    row("second ripple bounds", '.', "TxtScripple", "0.01", {});
    row("second ripple upper", '.', "TxtScripple", "1", {});
    row("output voltage", '.', "TxtOutVol", "4.5",
        QStringLiteral("Output Voltage  out of range !!!!"));
    row("Ro*Co", '.', "TxtCoRo", "201", QStringLiteral("Ro*Co out of range !!!!"));
    row("reflected voltage", '.', "TxtVor", "49",
        QStringLiteral("Reflected Output Voltage out of range !!!!"));
    row("optocoupler gain", '.', "TxtCompeiGain", "0.1",
        QStringLiteral("Photocoupler gain  out of range !!!!"));
    row("soft start", '.', "TxtStartt", "21",
        QStringLiteral("Soft Startup Time out of range !!!!"));
    row("primary inductance", '.', "TxtL1", "49",
        QStringLiteral("Primary inductance  out of range !!!!"));
    row("turns ratio", '.', "TxtNPNS", "30.5", QStringLiteral("Turns ratio  out of range !!!!"));
    row("leakage", '.', "TxtLlk", "0",
        QStringLiteral("Primary leakage inductance out of range !!!!"));
    row("secondary turns", '.', "TxtN2", "51", QStringLiteral("Secondary turns out of range !!!!"));
    row("auxiliary turns", '.', "TxtNa", "0", QStringLiteral("Auxiliary turns out of range !!!!"));
    row("flux density", '.', "TxtFlu", "999", QStringLiteral("Flux density  out of range !!!!"));
    row("area of 0 although the hint says >= 0", '.', "TxtAreaequ", "0",
        QStringLiteral("Effective Area Core out of range !!!!"));
    row("area", ',', "TxtAreaequ", "0,5", {});
}

void InputWindowTest::leavingAFieldChecksItsRange() {
    QFETCH(char, decimal);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Window w(decimal == ',' ? NumberLocale::comma() : NumberLocale::point());
    w.toInputPage();
    // Bring the field on view as a user would.
    if (field == QLatin1String("TxtCompeiGain") || field == QLatin1String("TxtStartt"))
        w.option(QStringLiteral("Optregsn"))->click();
    if (field.contains(QRegularExpression(QStringLiteral("^Txt(L1|NPNS|Llk|N2|Na)$"))))
        w.option(QStringLiteral("OptSitra"))->click();
    if (field == QLatin1String("TxtAreaequ"))
        w.option(QStringLiteral("OptForc"))->click();

    InputField* box = w.field(field);
    QVERIFY(box->isVisible());
    w.leave(box, text);

    if (refusal.isEmpty()) {
        QCOMPARE(w.shell.messages, QStringList());
        QVERIFY(w.focus() != box);
        return;
    }
    QCOMPARE(withoutPointer(w.shell.calls),
             (QStringList{QStringLiteral("beep"), exclamation(refusal)}));
    QCOMPARE(w.focus(), box);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->selectedText(), text);
    QCOMPARE(w.hint()->toPlainText(), box->hint());
}

void InputWindowTest::aFieldFocusedWhileTheWindowWasInactiveIsCheckedOnLeaving() {
    // A message box or another program had the activation; the focus is
    // put into the box meanwhile (a click, a refusal giving it back), and
    // reaches it with the window's activation.
    Window w;
    w.toInputPage();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    InputField* voltMax = w.field(QStringLiteral("TxtVoltMax"));
    voltMax->setFocus(Qt::MouseFocusReason);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QCOMPARE(w.focus(), voltMax);
    w.shell.clear();

    QTest::keyClicks(voltMax, QStringLiteral("100"));
    QTest::keyClick(voltMax, Qt::Key_Tab);
    QCOMPARE(
        withoutPointer(w.shell.calls),
        (QStringList{QStringLiteral("beep"),
                     exclamation(QStringLiteral("Maximum AC Input Voltage out of range !!!!"))}));
    QCOMPARE(w.focus(), voltMax);
}

void InputWindowTest::refusedFieldKeepsTheFocusAgainstAClick() {
    Window w;
    w.toInputPage();
    InputField* voltMin = w.field(QStringLiteral("TxtVoltMin"));
    voltMin->setFocus();
    voltMin->setText(QStringLiteral("50"));
    QRadioButton* opt60 = w.option(QStringLiteral("Opt60"));

    QTest::mouseClick(opt60, Qt::LeftButton);
    QCOMPARE(w.shell.messages,
             QStringList{QStringLiteral("Minimum AC Input Voltage out of range !!!!")});
    QCOMPARE(w.focus(), voltMin);
    QVERIFY(!opt60->isChecked());
    QTest::mouseClick(w.button(QStringLiteral("CmdFrmInpuExit")), Qt::LeftButton);
    QVERIFY(test::inputPage(w.window)->isShown());
    QCOMPARE(w.hint()->toPlainText(), voltMin->hint());

    // Emptied, the box lets the focus go.
    voltMin->clear();
    w.shell.clear();
    QTest::mouseClick(opt60, Qt::LeftButton);
    QCOMPARE(w.shell.messages, QStringList());
    QVERIFY(opt60->isChecked());
}

void InputWindowTest::powerBoundsFollowTheDevice_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString nominal = QStringLiteral("Output Power out of range !!!!");
    const QString minimum = QStringLiteral("Minimum output power out of range !!!!");
    QTest::newRow("60 W on a Norix100") << 0 << "TxtOutPw"
                                        << "60" << QString();
    QTest::newRow("60 W on a Norix50") << 2 << "TxtOutPw"
                                       << "60" << nominal;
    QTest::newRow("100 W on a Norix100") << 1 << "TxtOutPw"
                                         << "100" << QString();
    QTest::newRow("101 W on a Norix100") << 0 << "TxtOutPw"
                                         << "101" << nominal;
    QTest::newRow("minimum 80 W on a Norix100") << 0 << "TxtOutPwm"
                                                << "80" << QString();
    QTest::newRow("minimum 80 W on a Norix50") << 3 << "TxtOutPwm"
                                               << "80" << minimum;
    QTest::newRow("minimum 0.1 W") << 3 << "TxtOutPwm"
                                   << "0.1" << QString();
}

void InputWindowTest::powerBoundsFollowTheDevice() {
    QFETCH(int, device);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Window w;
    w.toInputPage();
    w.devices()->setCurrentIndex(device);
    w.leave(w.field(field), text);
    QCOMPARE(w.shell.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
}

void InputWindowTest::focusShowsHintsAndTheHintBoxLeadsToTheFirstField() {
    Window w;
    w.toInputPage();
    InputField* effi = w.field(QStringLiteral("TxtEffi"));
    effi->setFocus(Qt::TabFocusReason);
    QVERIFY(w.hint()->isVisible());
    QCOMPARE(w.hint()->toPlainText(),
             QStringLiteral("Efficiency.    Allowed range 0.3 - 0.85 - Suggested value 0.8. The "
                            "decimal separator ( [.] or [,]) must be according to your computer "
                            "setting."));

    w.field(QStringLiteral("TxtGrade"))->setFocus(Qt::TabFocusReason);
    QVERIFY(!w.hint()->isVisible());

    w.option(QStringLiteral("OptSitra"))->setFocus(Qt::TabFocusReason);
    QVERIFY(!w.hint()->isVisible());
    QCOMPARE(w.hint()->toPlainText(),
             QStringLiteral("Please, select if you want or not design  the transformer."));

    w.field(QStringLiteral("TxtSwfrequ"))->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(w.hint()->viewport(), Qt::LeftButton);
    QCOMPARE(w.focus(), w.field(QStringLiteral("TxtVoltMin")));
    QCOMPARE(w.hint()->toPlainText(),
             QStringLiteral("Minimum AC input.   -    Allowed range  85V -  195V"));
}

void InputWindowTest::aClickInTheLaidOutBlankTypesBeforeIt() {
    Window w;
    w.toInputPage();
    InputField* ripple = w.field(QStringLiteral("TxtFcripple"));
    QCOMPARE(ripple->text(), QStringLiteral(" "));
    QTest::mouseClick(ripple, Qt::LeftButton, {},
                      QPoint(ripple->width() - 4, ripple->height() / 2));
    QTest::keyClicks(ripple, QStringLiteral("0.5"));
    QCOMPARE(ripple->text(), QStringLiteral("0.5 "));
    QTest::keyClick(ripple, Qt::Key_Tab);
    QCOMPARE(w.shell.messages, QStringList());
}

void InputWindowTest::freshStartShowsTheIdentificationPage() {
    Window w;
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Project Parameters  -  Untitled Project"));
    QVERIFY(w.find(QStringLiteral("Fra3FrmInpu"))->isVisible());
    for (const char* hidden : {"FraInpu1", "FraInpu2", "FraFrmInpuTra", "Fra3FrmInpuReg",
                               "FraFrmInpuDev", "TxtFrmInpu", "PictSche", "CmdFrmInpuContinue"})
        QVERIFY2(!w.find(QString::fromLatin1(hidden))->isVisible(), hidden);
    QVERIFY(!w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->isEnabled());
    QVERIFY(test::newAction(w.window)->isEnabled());
    QVERIFY(test::openAction(w.window)->isEnabled());
    QVERIFY(test::openButton(w.window)->isEnabled());
    for (QAction* action :
         {test::saveAction(w.window), test::saveAsAction(w.window), test::printAction(w.window)})
        QVERIFY(!action->isEnabled());
    QVERIFY(!test::saveButton(w.window)->isEnabled());
    QVERIFY(!test::printButton(w.window)->isEnabled());
    QCOMPARE(w.session().modified(), false);
    QCOMPARE(w.session().restoreChoices(), false);
    QCOMPARE(w.session().title(), std::string());
    // Emptied by the fresh start, or keeping the laid-out blank.
    QCOMPARE(w.field(QStringLiteral("TxtVoltMin"))->text(), QString());
    QCOMPARE(w.field(QStringLiteral("TxtCoRo"))->text(), QStringLiteral(" "));
    QVERIFY(!test::logo(w.window)->pixmap().isNull());

    QFile::remove(QDir(w.folder.path()).filePath(QStringLiteral("bmp/lo1.bmp")));
    FakeShell shell;
    MainWindow withoutLogo(shell, NumberLocale::point(), w.folder.path());
    withoutLogo.activate();
    QVERIFY(test::logo(withoutLogo)->pixmap().isNull());
    QCOMPARE(shell.messages, QStringList());
}

void InputWindowTest::identificationContinueNeedsCodeDescriptionAndDate_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all three") << "PS-12"
                               << "Charger"
                               << "1 May" << true;
    QTest::newRow("date a blank") << "PS-12"
                                  << "Charger"
                                  << " " << false;
    QTest::newRow("no description") << "PS-12"
                                    << ""
                                    << "1 May" << false;
    QTest::newRow("code a blank") << " "
                                  << "Charger"
                                  << "1 May" << false;
}

void InputWindowTest::identificationContinueNeedsCodeDescriptionAndDate() {
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, date);
    QFETCH(bool, accepted);
    Window w;
    w.fillIdentification(code, description, date);
    w.session().setModified(false);
    w.shell.clear();
    w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->click();
    QVERIFY(!w.shell.busyPointer());

    if (!accepted) {
        QCOMPARE(w.shell.calls.mid(0, 4),
                 (QStringList{QStringLiteral("busy"), QStringLiteral("beep"),
                              QStringLiteral("arrow"), exclamation(Incomplete)}));
        QCOMPARE(w.focus(), w.field(QStringLiteral("TxtCode")));
        QVERIFY(w.find(QStringLiteral("Fra3FrmInpu"))->isVisible());
        QVERIFY(!w.find(QStringLiteral("FraInpu1"))->isVisible());
        return;
    }
    QCOMPARE(w.shell.messages, QStringList());
    QVERIFY(!w.find(QStringLiteral("Fra3FrmInpu"))->isVisible());
    for (const char* shown :
         {"FraInpu1", "FraFrmInpuTra", "Fra3FrmInpuReg", "FraFrmInpuDev", "TxtFrmInpu",
          "CmdFrmInpuContinue", "CmdFrmInpuExit", "CmdFrmInpuSche", "CmdFrmInpuSpec",
          "CmdFrmInpuApp", "CmdFrmInpuDiodi", "CmdFrmInpuAex", "TxtVor"})
        QVERIFY2(w.find(QString::fromLatin1(shown))->isVisible(), shown);
    QVERIFY(!w.find(QStringLiteral("FraInpu2"))->isVisible());
    QCOMPARE(w.devices()->currentText(), QStringLiteral("Norix100 - Prim. Reg. - RCD snubber"));
    QCOMPARE(w.devices()->count(), 4);
    QCOMPARE(w.state().CircuitVariant, 0);
    QVERIFY(w.option(QStringLiteral("Opt50"))->isChecked());
    QCOMPARE(w.cores()->count(), CoreListSize);
    QCOMPARE(w.cores()->currentText(), QString());
    QCOMPARE(w.find<QLabel>(QStringLiteral("LblSugCore"))->text(),
             QStringLiteral("Suggested Core"));
    QCOMPARE(w.focus(), w.field(QStringLiteral("TxtVoltMin")));
    QCOMPARE(w.hint()->toPlainText(), w.field(QStringLiteral("TxtVoltMin"))->hint());
    QVERIFY(!test::newAction(w.window)->isEnabled());
    QVERIFY(!test::openAction(w.window)->isEnabled());
    QVERIFY(!test::openButton(w.window)->isEnabled());
    // Filling the device list is the page flow's, not a change of the project.
    QCOMPARE(w.session().modified(), false);
}

void InputWindowTest::typingInTheIdentificationOffersContinueAndSaving() {
    const struct {
        const char* field;
        bool typed; // a key typed, else a text set by the program
        bool offered;
    } cases[] = {
        {"TxtCode", true, true},  {"TxtDescri", true, true}, {"TxtCode", false, false},
        {"TxtData", false, true}, {"TxtRem", false, true},   {"TxtDa3", false, true},
    };
    for (const auto& c : cases) {
        Window w;
        InputField* box = w.field(QString::fromLatin1(c.field));
        if (c.typed)
            QTest::keyClick(box, Qt::Key_A);
        else
            box->setText(QStringLiteral("A"));
        const bool offered = c.offered;
        QCOMPARE(w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->isEnabled(), offered);
        QCOMPARE(test::saveAction(w.window)->isEnabled(), offered);
        QCOMPARE(test::saveAsAction(w.window)->isEnabled(), offered);
        QCOMPARE(test::saveButton(w.window)->isEnabled(), offered);
        QVERIFY(w.session().modified());
    }
}

void InputWindowTest::backKeepsTheInputsAndContinueResetsTheDeviceUnlessChoicesAreKept() {
    Window w;
    w.toInputPage();
    w.field(QStringLiteral("TxtVoltMin"))->setText(QStringLiteral("90"));
    w.option(QStringLiteral("Opt60"))->click();
    w.devices()->setCurrentIndex(2);

    w.button(QStringLiteral("CmdFrmInpuExit"))->click();
    QVERIFY(w.find(QStringLiteral("Fra3FrmInpu"))->isVisible());
    for (const char* hidden : {"FraInpu1", "FraFrmInpuTra", "Fra3FrmInpuReg", "FraFrmInpuDev",
                               "TxtFrmInpu", "PictSche", "CmdFrmInpuContinue", "CmdFrmInpuAex"})
        QVERIFY2(!w.find(QString::fromLatin1(hidden))->isVisible(), hidden);
    QVERIFY(test::newAction(w.window)->isEnabled());
    QVERIFY(test::openAction(w.window)->isEnabled());
    QVERIFY(test::openButton(w.window)->isEnabled());

    w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->click();
    QCOMPARE(w.field(QStringLiteral("TxtVoltMin"))->text(), QStringLiteral("90"));
    QVERIFY(w.option(QStringLiteral("Opt60"))->isChecked());
    QCOMPARE(w.devices()->currentIndex(), 0);
    QCOMPARE(w.state().CircuitVariant, 0);

    // A core picked from the list keeps the device choice over Back and Continue.
    w.cores()->setCurrentIndex(4);
    QVERIFY(w.session().restoreChoices());
    w.devices()->setCurrentIndex(2);
    w.button(QStringLiteral("CmdFrmInpuExit"))->click();
    w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->click();
    QCOMPARE(w.devices()->currentIndex(), 2);
    QCOMPARE(w.devices()->currentText(), QStringLiteral("Norix50  - Prim. Reg. - RCD snubber"));
    QCOMPARE(w.state().CircuitVariant, 2);
}

void InputWindowTest::activationFromAChildWindowKeepsTheProject() {
    Window w;
    w.toInputPage();
    w.field(QStringLiteral("TxtVoltMin"))->setText(QStringLiteral("90"));
    w.state().ReturningToMain = true;
    w.window->activate();
    QCOMPARE(w.field(QStringLiteral("TxtVoltMin"))->text(), QStringLiteral("90"));
    QVERIFY(test::inputPage(w.window)->isShown());
    QVERIFY(w.session().modified());

    w.state().ReturningToMain = false;
    w.window->setWindowTitle(QStringLiteral("Project Outputs  -  motor.sro"));
    w.window->activate();
    QCOMPARE(w.field(QStringLiteral("TxtVoltMin"))->text(), QString());
    QCOMPARE(w.field(QStringLiteral("TxtCode"))->text(), QString());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Project Parameters  -  Untitled Project"));
    QCOMPARE(w.session().modified(), false);
}

void InputWindowTest::deviceListGivesTheCircuitVariant_data() {
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("softStart");
    for (int variant = 0; variant < 12; ++variant) {
        const bool secondary = variant >= 4;
        QTest::addRow("variant %d", variant) << secondary << (secondary ? variant - 4 : variant)
                                             << variant << (variant >= 4 && variant <= 7);
    }
}

void InputWindowTest::deviceListGivesTheCircuitVariant() {
    QFETCH(bool, secondary);
    QFETCH(int, index);
    QFETCH(int, variant);
    QFETCH(bool, softStart);
    Window w;
    w.toInputPage();
    if (secondary)
        w.option(QStringLiteral("Optregsn"))->click();
    w.devices()->setCurrentIndex(index == 0 ? 1 : 0);
    w.devices()->setCurrentIndex(index);

    QCOMPARE(w.state().CircuitVariant, variant);
    QCOMPARE(w.state().LastDevIndex, index);
    QCOMPARE(w.field(QStringLiteral("TxtStartt"))->isVisible(), softStart);
    QCOMPARE(w.field(QStringLiteral("TxtCompeiGain"))->isVisible(), secondary);
    SchematicPreview* preview = test::inputPage(w.window)->preview();
    QVERIFY(preview->isVisible());
    if (variant != VariantWithoutDrawing)
        QVERIFY(preview->drawingPath().endsWith(QString::fromStdString(SchematicBaseName(variant)) +
                                                QStringLiteral(".svg")));
    QVERIFY(!w.shell.busyPointer());
}

void InputWindowTest::regulationSwitchRefillsTheListAndSettlesTheFields() {
    Window w;
    w.toInputPage();
    w.session().setModified(false);
    w.option(QStringLiteral("Optregsn"))->click();
    QCOMPARE(w.devices()->count(), 8);
    QCOMPARE(w.devices()->currentText(), QStringLiteral("Norix100 - Sec. Reg. - RCD snubber"));
    QCOMPARE(w.devices()->itemText(3), QStringLiteral("Norix50  _ Sec.. Reg. - Zener"));
    QCOMPARE(w.state().CircuitVariant, 4);
    QVERIFY(w.field(QStringLiteral("TxtCompeiGain"))->isVisible());
    QVERIFY(w.field(QStringLiteral("TxtStartt"))->isVisible());
    QVERIFY(w.find(QStringLiteral("LblStartt"))->isVisible());
    QVERIFY(w.session().modified());

    w.devices()->setCurrentIndex(5);
    QCOMPARE(w.state().CircuitVariant, 9);
    QVERIFY(!w.field(QStringLiteral("TxtStartt"))->isVisible());
    QVERIFY(w.field(QStringLiteral("TxtCompeiGain"))->isVisible());

    w.option(QStringLiteral("Optregpr"))->click();
    QCOMPARE(w.devices()->count(), 4);
    QCOMPARE(w.devices()->itemText(3), QStringLiteral("Norix50  _ Prim. Reg. - Zener"));
    QCOMPARE(w.state().CircuitVariant, 0);
    QVERIFY(!w.field(QStringLiteral("TxtCompeiGain"))->isVisible());
    QVERIFY(!w.find(QStringLiteral("LblCompeiGain"))->isVisible());
    QVERIFY(!w.field(QStringLiteral("TxtStartt"))->isVisible());
}

void InputWindowTest::aMissingDrawingLeavesThePreview() {
    Window w;
    w.toInputPage();
    w.option(QStringLiteral("Optregsn"))->click();
    w.devices()->setCurrentIndex(6);
    const QString shown = test::inputPage(w.window)->preview()->drawingPath();
    QVERIFY(shown.endsWith(QStringLiteral("n50rseo.svg")));
    w.devices()->setCurrentIndex(7);
    QCOMPARE(w.state().CircuitVariant, VariantWithoutDrawing);
    QCOMPARE(test::inputPage(w.window)->preview()->drawingPath(), shown);
    QCOMPARE(w.shell.messages, QStringList());
}

void InputWindowTest::tabbingOntoARegulationOptionPreviewsWithoutModifying() {
    Window w;
    w.toInputPage();
    w.devices()->setCurrentIndex(3);
    w.field(QStringLiteral("TxtEffi"))->setFocus(Qt::TabFocusReason);
    w.field(QStringLiteral("TxtVoltMin"))->setFocus(Qt::TabFocusReason);
    w.session().setModified(false);
    SchematicPreview* preview = test::inputPage(w.window)->preview();
    QVERIFY(!preview->isVisible());

    w.option(QStringLiteral("Optregsn"))->setFocus(Qt::TabFocusReason);
    QVERIFY(preview->isVisible());
    QVERIFY(!w.hint()->isVisible());
    QCOMPARE(preview->geometry(), w.hint()->geometry());
    QVERIFY(preview->drawingPath().endsWith(QStringLiteral("n50zpri.svg")));
    QCOMPARE(w.session().modified(), false);
    QVERIFY(!w.option(QStringLiteral("Optregsn"))->isChecked());

    w.option(QStringLiteral("Optregpr"))->setFocus(Qt::TabFocusReason);
    QVERIFY(preview->isVisible());
    w.field(QStringLiteral("TxtEffi"))->setFocus(Qt::TabFocusReason);
    QVERIFY(!preview->isVisible());
    QCOMPARE(w.session().modified(), false);
    QVERIFY(!w.shell.busyPointer());
}

void InputWindowTest::transformerChoiceSwapsTheFrames() {
    Window w;
    w.toInputPage();
    w.session().setModified(false);
    w.option(QStringLiteral("OptSitra"))->click();
    QVERIFY(w.find(QStringLiteral("FraInpu2"))->isVisible());
    QVERIFY(!w.find(QStringLiteral("FraFrmInpuTra"))->isVisible());
    QVERIFY(!w.field(QStringLiteral("TxtVor"))->isVisible());
    QVERIFY(!w.find(QStringLiteral("LblVor"))->isVisible());
    QVERIFY(!w.field(QStringLiteral("TxtL2"))->isVisible());
    QCOMPARE(w.focus(), w.field(QStringLiteral("TxtL1")));
    QVERIFY(w.session().modified());

    w.option(QStringLiteral("OptNotra"))->click();
    QVERIFY(!w.find(QStringLiteral("FraInpu2"))->isVisible());
    QVERIFY(w.find(QStringLiteral("FraFrmInpuTra"))->isVisible());
    QVERIFY(w.field(QStringLiteral("TxtVor"))->isVisible());
    QCOMPARE(w.focus(), w.field(QStringLiteral("TxtFlu")));
    QCOMPARE(w.find(QStringLiteral("FraInpu2"))->geometry(),
             w.find(QStringLiteral("FraFrmInpuTra"))->geometry());
}

void InputWindowTest::coreOptionsSwitchSuggestedAndForcedStates() {
    Window w;
    w.toInputPage();
    w.field(QStringLiteral("TxtSwfrequ"))->setText(QStringLiteral("100000"));
    w.field(QStringLiteral("TxtOutPw"))->setText(QStringLiteral("30"));
    InputField* grade = w.field(QStringLiteral("TxtGrade"));
    auto* gradeLabel = w.find<QLabel>(QStringLiteral("LblGrade"));
    QCOMPARE(grade->text(), QStringLiteral("3C85"));
    QVERIFY(grade->isReadOnly());
    QCOMPARE(BoxColour(grade), SuggestedGradeGreen);
    QCOMPARE(gradeLabel->text(), QStringLiteral("Suggested Ferrite Grade"));
    QCOMPARE(TextColour(gradeLabel), SuggestedLabelBlack);
    QVERIFY(!w.field(QStringLiteral("TxtTipoCore"))->isVisible());
    QVERIFY(!w.field(QStringLiteral("TxtAreaequ"))->isVisible());
    w.field(QStringLiteral("TxtTipoCore"))->setText(QStringLiteral("EFD25"));
    w.field(QStringLiteral("TxtAreaequ"))->setText(QStringLiteral("0.5"));

    w.option(QStringLiteral("OptForc"))->click();
    QVERIFY(!w.cores()->isVisible());
    QVERIFY(!w.find(QStringLiteral("LblSugCore"))->isVisible());
    QCOMPARE(gradeLabel->text(), QStringLiteral("Ferrite Grade          "));
    QCOMPARE(TextColour(gradeLabel), ForcedLabelBlue);
    QCOMPARE(BoxColour(grade), ForcedGradeWhite);
    QVERIFY(!grade->isReadOnly());
    for (const char* emptied : {"TxtGrade", "TxtTipoCore", "TxtAreaequ"})
        QCOMPARE(w.field(QString::fromLatin1(emptied))->text(), QString());
    QVERIFY(w.field(QStringLiteral("TxtTipoCore"))->isVisible());
    QVERIFY(w.field(QStringLiteral("TxtAreaequ"))->isVisible());
    QCOMPARE(w.focus(), w.field(QStringLiteral("TxtTipoCore")));

    grade->setText(QStringLiteral("3F3"));
    w.option(QStringLiteral("OptSug"))->click();
    QCOMPARE(grade->text(), QStringLiteral("3C85"));
    QCOMPARE(w.cores()->currentText(), QStringLiteral("U20     (Power Range 20-50W)"));
    QVERIFY(w.cores()->isVisible());
    QVERIFY(grade->isReadOnly());
}

void InputWindowTest::outputPowerSuggestsTheCore_data() {
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("core");
    QTest::newRow("20 W") << "20"
                          << "E20     (Power Range 10-20W)";
    QTest::newRow("10 W") << "10"
                          << "E20     (Power Range 10-20W)";
    QTest::newRow("21 W") << "21"
                          << "U20     (Power Range 20-50W)";
    QTest::newRow("51 W") << "51"
                          << "RM12   (Power Range 50-100W)";
    QTest::newRow("100 W") << "100"
                           << "RM12   (Power Range 50-100W)";
    QTest::newRow("101 W") << "101"
                           << "E30     (Power Range 100-200W)";
    QTest::newRow("9 W") << "9"
                         << "E30     (Power Range 100-200W)";
    QTest::newRow("emptied") << ""
                             << "E30     (Power Range 100-200W)";
}

void InputWindowTest::outputPowerSuggestsTheCore() {
    QFETCH(QString, power);
    QFETCH(QString, core);
    Window w;
    w.toInputPage();
    InputField* outPw = w.field(QStringLiteral("TxtOutPw"));
    outPw->setText(QStringLiteral("7"));
    w.session().setRestoreChoices(false);
    outPw->setText(power);
    QCOMPARE(w.cores()->currentText(), core);
    QCOMPARE(w.state().LastCoreIndex, w.cores()->currentIndex());
    QCOMPARE(w.cores()->itemText(w.state().LastCoreIndex), core);
    // The suggestion's own selection runs the list's handler when it moves
    // (here from the E30 of 7 W).
    QCOMPARE(w.find<QLabel>(QStringLiteral("LblSugCore"))->text(),
             core.startsWith(QLatin1String("E30")) ? QStringLiteral("Suggested Core")
                                                   : QStringLiteral("Selected Core"));
    QCOMPARE(w.session().restoreChoices(), !core.startsWith(QLatin1String("E30")));
}

void InputWindowTest::internalUpdateSilencesTheListsAndThePower() {
    Window w;
    // Before the identification page's Continue the core list is empty.
    w.field(QStringLiteral("TxtOutPw"))->setText(QStringLiteral("20"));
    QCOMPARE(w.cores()->currentText(), QString());
    QCOMPARE(w.state().LastCoreIndex, -1);

    w.toInputPage();
    w.session().setModified(false);
    w.session().setRestoreChoices(false);
    {
        InternalUpdateScope internal(w.state());
        w.field(QStringLiteral("TxtOutPw"))->setText(QStringLiteral("40"));
        QCOMPARE(w.cores()->currentText(), QStringLiteral("U20     (Power Range 20-50W)"));
        w.devices()->setCurrentIndex(2);
        QCOMPARE(w.state().CircuitVariant, 0);
        QCOMPARE(w.state().LastDevIndex, 0);
    }
    QCOMPARE(w.state().InternalUpdate, false);
    QCOMPARE(w.session().modified(), false);
    QCOMPARE(w.session().restoreChoices(), false);
    QCOMPARE(w.find<QLabel>(QStringLiteral("LblSugCore"))->text(),
             QStringLiteral("Suggested Core"));

    // The same core again: no pick, the label keeps "Suggested Core".
    w.field(QStringLiteral("TxtOutPw"))->setText(QStringLiteral("45"));
    QVERIFY(w.session().modified());
    QCOMPARE(w.find<QLabel>(QStringLiteral("LblSugCore"))->text(),
             QStringLiteral("Suggested Core"));
    QCOMPARE(w.session().restoreChoices(), false);
}

void InputWindowTest::switchingFrequencyGivesTheGrade_data() {
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("grade");
    QTest::newRow("80000 Hz") << false << "80000"
                              << "3C80";
    QTest::newRow("80001 Hz") << false << "80001"
                              << "3C85";
    QTest::newRow("10000 Hz") << false << "10000"
                              << "3C80";
    QTest::newRow("9999 Hz") << false << "9999"
                             << "";
    QTest::newRow("500000 Hz") << false << "500000"
                               << "3C85";
    QTest::newRow("500001 Hz") << false << "500001"
                               << "";
    QTest::newRow("emptied") << false << ""
                             << "";
    QTest::newRow("forced core follows too") << true << "90000"
                                             << "3C85";
}

void InputWindowTest::switchingFrequencyGivesTheGrade() {
    QFETCH(bool, forced);
    QFETCH(QString, frequency);
    QFETCH(QString, grade);
    Window w;
    w.toInputPage();
    if (forced) {
        w.option(QStringLiteral("OptForc"))->click();
        w.field(QStringLiteral("TxtGrade"))->setText(QStringLiteral("3F3"));
    }
    w.field(QStringLiteral("TxtSwfrequ"))->setText(QStringLiteral("50000"));
    w.field(QStringLiteral("TxtSwfrequ"))->setText(frequency);
    QCOMPARE(w.field(QStringLiteral("TxtGrade"))->text(), grade);
}

void InputWindowTest::optionClickUsesTheShorterGradeRule() {
    Window w;
    w.toInputPage();
    InputField* grade = w.field(QStringLiteral("TxtGrade"));
    w.field(QStringLiteral("TxtSwfrequ"))->setText(QStringLiteral("9999"));
    QCOMPARE(grade->text(), QString());
    w.option(QStringLiteral("OptForc"))->click();
    w.option(QStringLiteral("OptSug"))->click();
    QCOMPARE(grade->text(), QStringLiteral("3C80"));

    // So does the identification page's Continue, after emptying the grade.
    w.button(QStringLiteral("CmdFrmInpuExit"))->click();
    grade->setText(QStringLiteral("3F3"));
    w.button(QStringLiteral("CmdFra3FrmInpuContinue"))->click();
    QCOMPARE(grade->text(), QStringLiteral("3C80"));

    // With no frequency the option leaves the grade alone.
    w.option(QStringLiteral("OptForc"))->click();
    w.field(QStringLiteral("TxtSwfrequ"))->clear();
    grade->setText(QStringLiteral("3F3"));
    w.option(QStringLiteral("OptSug"))->click();
    QCOMPARE(grade->text(), QStringLiteral("3F3"));
}

void InputWindowTest::changesMarkTheProjectModified_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("marks");
    for (const char* name :
         {"TxtCode",     "TxtDescri",  "TxtData",    "TxtRem",      "TxtDa1",        "TxtDa5",
          "TxtVoltMin",  "TxtVoltMax", "TxtSwfrequ", "TxtOutVol",   "TxtOutPw",      "TxtEffi",
          "TxtInripple", "TxtVor",     "TxtN2",      "TxtFcripple", "TxtScripple",   "TxtCoRo",
          "TxtL1",       "TxtLlk",     "TxtNPNS",    "TxtNa",       "TxtFlu",        "TxtGrade",
          "TxtTipoCore", "TxtAreaequ", "TxtOutPwm",  "TxtStartt",   "TxtCompeiGain", "Opt60",
          "OptSitra",    "Optregsn",   "CmbDev",     "CmbTipoFerr"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    QTest::newRow("TxtL2") << QStringLiteral("TxtL2") << false;
    QTest::newRow("TxtVdson") << QStringLiteral("TxtVdson") << false;
}

void InputWindowTest::changesMarkTheProjectModified() {
    QFETCH(QString, control);
    QFETCH(bool, marks);
    Window w;
    w.toInputPage();
    w.session().setModified(false);
    if (control.startsWith(QLatin1String("Txt")))
        w.field(control)->setText(QStringLiteral("7"));
    else if (control.startsWith(QLatin1String("Opt")))
        w.option(control)->click();
    else
        w.find<ChoiceList>(control)->setCurrentIndex(1);
    QCOMPARE(w.session().modified(), marks);
}

void InputWindowTest::specificationSnapshotAndWriteBack() {
    Window w;
    w.toInputPage();
    w.option(QStringLiteral("Optregsn"))->click();
    w.devices()->setCurrentIndex(2);
    const std::pair<const char*, const char*> typed[] = {
        {"TxtVoltMin", "85"},     {"TxtOutVol", "12.5"}, {"TxtOutPw", "20"}, {"TxtEffi", "0.80"},
        {"TxtCompeiGain", "0.5"}, {"TxtStartt", "10"},   {"TxtL1", "600"}};
    for (const auto& [name, text] : typed)
        w.field(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
    w.option(QStringLiteral("Opt60"))->click();
    w.option(QStringLiteral("OptSitra"))->click();

    DesignSpec spec = test::specification(w.window);
    QCOMPARE(spec.VoltMin, std::string("85"));
    QCOMPARE(spec.OutVol, std::string("12.5"));
    QCOMPARE(spec.Effi, std::string("0.80"));
    QCOMPARE(spec.Startt, std::string("10"));
    QCOMPARE(spec.L1, std::string("600"));
    QCOMPARE(spec.CoRo, std::string(" "));
    QVERIFY(spec.LineFrequency == LineFrequency::Hz60);
    QVERIFY(spec.RegulationType == Regulation::Secondary);
    QCOMPARE(spec.TransformerDesign, false);
    QVERIFY(spec.CoreChoice == CoreSource::Suggested);
    QCOMPARE(spec.DeviceText, std::string("Norix50  - Sec. Reg. - RCD snubber"));
    QCOMPARE(spec.DeviceIndex, 2);
    QCOMPARE(spec.CircuitVariant, 6);
    QCOMPARE(spec.CoreText, std::string("E20     (Power Range 10-20W)"));

    // The repairs of Continue come back into the boxes.
    spec.Effi = "0,80";
    spec.Vdson = "5";
    test::inputPage(w.window)->writeBack(spec);
    QCOMPARE(w.field(QStringLiteral("TxtEffi"))->text(), QStringLiteral("0,80"));
    QCOMPARE(w.field(QStringLiteral("TxtVdson"))->text(), QStringLiteral("5"));

    // An emptied device box and a core text that is no entry are put back
    // without counting as a change of the project.
    w.devices()->setListText(QString());
    w.cores()->setListText(QStringLiteral("EFD25"));
    w.session().setModified(false);
    w.session().setRestoreChoices(false);
    spec = test::specification(w.window);
    spec.DeviceText = "Norix50  - Sec. Reg. - RCD snubber";
    spec.DeviceIndex = 2;
    spec.CoreText = "E20     (Power Range 10-20W)";
    test::inputPage(w.window)->writeBack(spec);
    QCOMPARE(w.devices()->currentText(), QStringLiteral("Norix50  - Sec. Reg. - RCD snubber"));
    QCOMPARE(w.devices()->currentIndex(), 2);
    QCOMPARE(w.cores()->currentText(), QStringLiteral("E20     (Power Range 10-20W)"));
    QCOMPARE(w.find<QLabel>(QStringLiteral("LblSugCore"))->text(),
             QStringLiteral("Suggested Core"));
    QCOMPARE(w.session().modified(), false);
    QCOMPARE(w.session().restoreChoices(), false);
    QCOMPARE(w.state().CircuitVariant, 6);
}

void InputWindowTest::fileMenuAndToolButtons() {
    Window w;
    const QList<QAction*> actions = w.find<QMenu>(QStringLiteral("MnuFile"))->actions();
    const QStringList captions{
        QStringLiteral("&New Project"),  QStringLiteral("&Open Project"),       {},
        QStringLiteral("Sa&ve Project"), QStringLiteral("Save Project &as .."), {},
        QStringLiteral("&Print")};
    const QStringList names{QStringLiteral("NewMnuFile"),  QStringLiteral("OpMnuFile"),     {},
                            QStringLiteral("SaveMnuFile"), QStringLiteral("saveasMnuFile"), {},
                            QStringLiteral("Mnuprint")};
    QCOMPARE(actions.size(), captions.size());
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), captions[i].isEmpty());
        QCOMPARE(actions[i]->text(), captions[i]);
        if (!names[i].isEmpty())
            QCOMPARE(actions[i]->objectName(), names[i]);
    }

    QSignalSpy open(test::topRow(w.window), &TopRow::openClicked);
    QSignalSpy save(test::topRow(w.window), &TopRow::saveClicked);
    test::openAction(w.window)->trigger();
    QCOMPARE(open.count(), 1);
    test::saveAction(w.window)->setEnabled(true);
    test::saveAction(w.window)->trigger(); // the Save tool button is still disabled
    QCOMPARE(save.count(), 0);

    w.toInputPage();
    test::openButton(w.window)->click();
    QCOMPARE(open.count(), 1);
    w.button(QStringLiteral("CmdFrmInpuExit"))->click();
    test::openAction(w.window)->trigger();
    QCOMPARE(open.count(), 2);
}

void InputWindowTest::placeToolbarFollowsToolbarLeft() {
    Window w;
    for (double left : {800.0, 1300.0}) {
        test::topRow(w.window)->placeToolbar(left);
        QToolButton* open = test::openButton(w.window);
        QToolButton* save = test::saveButton(w.window);
        QToolButton* print = test::printButton(w.window);
        QVERIFY(qAbs(open->x() - TwipsToPixelsX(left)) <= PixelRounding);
        QVERIFY(qAbs(open->y() - TwipsToPixelsY(10)) <= PixelRounding);
        QVERIFY(qAbs(save->x() - (open->x() + open->width())) <= PixelRounding);
        QVERIFY(qAbs(print->x() - (save->x() + save->width())) <= PixelRounding);
        QVERIFY(qAbs(test::toolHintPanel(w.window)->x() -
                     (print->x() + print->width() + TwipsToPixelsX(50))) <= 2 * PixelRounding);
        QCOMPARE(test::toolHintPanel(w.window)->y(), open->y());
    }

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(test::printButton(w.window), &enter);
    QVERIFY(test::toolHintPanel(w.window)->isVisible());
    QCOMPARE(test::toolHintPanel(w.window)->text(), QStringLiteral("Print/Print Setup"));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 400), QPointF(400, 400), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(test::pageArea(w.window), &move);
    QVERIFY(!test::toolHintPanel(w.window)->isVisible());
}

void InputWindowTest::boxesAndListsAreFoundByTheirCaptions() {
    Window w;
    w.toInputPage();
    QList<QWidget*> boxes;
    for (InputField* box : w.window->findChildren<InputField*>())
        boxes << box;
    for (ChoiceList* list : w.window->findChildren<ChoiceList*>())
        boxes << list;
    QVERIFY(boxes.size() >= 36);
    for (QWidget* box : boxes) {
        QLabel* caption = nullptr;
        for (QLabel* label : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == box)
                caption = label;
        // The device list has no label of its own: its frame names it.
        const auto* frame = qobject_cast<const QGroupBox*>(box->parentWidget());
        const QString expected = caption                            ? caption->text()
                                 : !box->accessibleName().isEmpty() ? box->accessibleName()
                                 : frame                            ? frame->title()
                                                                    : QString();
        QVERIFY2(!expected.trimmed().isEmpty(), qPrintable(box->objectName()));
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
        QVERIFY(spoken);
        QStringList names{spoken->text(QAccessible::Name)};
        for (const auto& [label, relation] : spoken->relations(QAccessible::Label))
            names << label->text(QAccessible::Name);
        QVERIFY2(names.contains(expected),
                 qPrintable(box->objectName() + QLatin1Char(' ') + names.join(QLatin1Char('|'))));
    }
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QString(button->text()).remove(QLatin1Char('&')));
    }
}

namespace {

// Visible children of `container` that lie outside it or overlap a sibling,
// recursing into the frames; `allowed` names pairs that share a place by design.
void collectLayoutFaults(const QWidget* container, QStringList& faults) {
    const auto allowed = [](const QString& a, const QString& b) {
        const QSet<QString> pair{a, b};
        return pair == QSet<QString>{QStringLiteral("TxtFrmInpu"), QStringLiteral("PictSche")};
    };
    QList<const QWidget*> shown;
    for (const QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            shown << child;
    const QRect inside =
        container->rect().adjusted(-PixelRounding, -PixelRounding, PixelRounding, PixelRounding);
    for (const QWidget* child : shown) {
        // The logo stands 100 twips above the page area on purpose.
        if (!inside.contains(child->geometry()) &&
            child->objectName() != QLatin1String("PicFrmInpuLogo"))
            faults << child->objectName() + QStringLiteral(" leaves ") + container->objectName();
        if (auto* label = qobject_cast<const QLabel*>(child);
            label && label->width() + PixelRounding < label->sizeHint().width())
            faults << child->objectName() + QStringLiteral(" cut off");
        if (auto* button = qobject_cast<const QAbstractButton*>(child);
            button && button->width() + PixelRounding < button->sizeHint().width())
            faults << child->objectName() + QStringLiteral(" cut off");
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            const QRect a = shown[i]->geometry().adjusted(PixelRounding, PixelRounding,
                                                          -PixelRounding, -PixelRounding);
            if (a.intersects(shown[j]->geometry()) &&
                !allowed(shown[i]->objectName(), shown[j]->objectName()))
                faults << shown[i]->objectName() + QStringLiteral(" overlaps ") +
                              shown[j]->objectName();
        }
    for (const QWidget* child : shown)
        if (child->objectName().startsWith(QLatin1String("Fra")))
            collectLayoutFaults(child, faults);
}

} // namespace

void InputWindowTest::pagesFitTheScreenWithoutOverlaps_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<bool>("given");
    QTest::addColumn<bool>("forced");
    for (const QSize size : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const QByteArray name =
            QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow(name + " primary, suggested core") << size << false << false << false;
        QTest::newRow(name + " secondary, forced core") << size << true << false << true;
        QTest::newRow(name + " secondary, given transformer") << size << true << true << false;
    }
}

void InputWindowTest::pagesFitTheScreenWithoutOverlaps() {
    QFETCH(QSize, screen);
    QFETCH(bool, secondary);
    QFETCH(bool, given);
    QFETCH(bool, forced);
    Window w(NumberLocale::point(), screen);
    QStringList faults;
    collectLayoutFaults(test::pageArea(w.window), faults);
    QCOMPARE(faults, QStringList());

    w.toInputPage();
    if (secondary)
        w.option(QStringLiteral("Optregsn"))->click();
    if (forced)
        w.option(QStringLiteral("OptForc"))->click();
    if (given)
        w.option(QStringLiteral("OptSitra"))->click();
    test::inputPage(w.window)->preview()->hide();
    collectLayoutFaults(test::pageArea(w.window), faults);
    QCOMPARE(faults, QStringList());
}

void InputWindowTest::closingTheWindowChecksNothing() {
    for (const char* focused : {"TxtVoltMin", "CmbDev", "Optregsn"}) {
        Window w;
        w.toInputPage();
        QWidget* focus = w.find(QString::fromLatin1(focused));
        focus->setFocus(Qt::OtherFocusReason);
        w.field(QStringLiteral("TxtVoltMin"))->setText(QStringLiteral("50"));
        QCOMPARE(w.focus(), focus);
        w.shell.clear();
        w.window.reset();
        QCOMPARE(w.shell.messages, QStringList());
    }
}

void InputWindowTest::refusalThroughTheDesktopMessageBoxKeepsTheFocus() {
    // The real message box runs a modal loop inside the focus change; the
    // window loses and regains activation around it.
    QtShell desktop;
    ProgramFolderFixture folder;
    MainWindow window(desktop, NumberLocale::point(), folder.path());
    window.resize(1280, 1024);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.activate();
    test::identificationPage(window)->code()->setText(QStringLiteral("PS"));
    test::identificationPage(window)->description()->setText(QStringLiteral("Charger"));
    test::identificationPage(window)->date()->setText(QStringLiteral("May"));
    test::identificationPage(window)->continueButton()->click();

    InputField* effi = window.findChild<InputField*>(QStringLiteral("TxtEffi"));
    effi->setText(QStringLiteral("0.9"));
    effi->setFocus(Qt::TabFocusReason);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            shown = box->text();
            box->accept();
        }
    });
    QTest::keyClick(effi, Qt::Key_Tab);
    QCOMPARE(shown, QStringLiteral("Efficiency out of range !!!!"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(effi));
    QCOMPARE(effi->selectedText(), QStringLiteral("0.9"));
    QVERIFY(!desktop.busyPointer());
}

QTEST_MAIN(InputWindowTest)
#include "test_inputwindow.moc"
