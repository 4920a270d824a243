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
#include "inputwidgets.h"
#include "mainwindow.h"
#include "regulationdevice.h"
#include "schematicpreview.h"
#include "transformerdesigninputs.h"
#include "transformerinputs.h"
#include "twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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
                file.write(QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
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
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the main window did not become active");
        window->activate();
        shell.clear();
    }

    template <typename T = QWidget> T* find(const QString& name) const {
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qFatal("no widget named %s", qPrintable(name));
        return widget;
    }
    InputField* field(const QString& name) const { return find<InputField>(name); }
    HintBox* hint() const { return window->inputPage()->hintBox(); }
    ChoiceList* devices() const { return find<ChoiceList>(QStringLiteral("CmbDev")); }
    ChoiceList* cores() const { return find<ChoiceList>(QStringLiteral("CmbTipoFerr")); }
    QRadioButton* option(const QString& name) const { return find<QRadioButton>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    InputWindowState& state() const { return window->state(); }

    void fillIdentification(const QString& code = QStringLiteral("PS-12"),
                            const QString& description = QStringLiteral("Charger"),
                            const QString& date = QStringLiteral("1 May")) {
        window->identificationPage()->code()->setText(code);
        window->identificationPage()->description()->setText(description);
        window->identificationPage()->date()->setText(date);
        window->identificationPage()->continueButton()->setEnabled(true);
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
    void keyFilterOfEachClass_data();
    void keyFilterOfEachClass();
    void pickOnlyListsDiscardTyping();
    void leavingAFieldChecksItsRange_data();
    void leavingAFieldChecksItsRange();
    void refusedFieldKeepsTheFocusAgainstAClick();
    void powerBoundsFollowTheDevice_data();
    void powerBoundsFollowTheDevice();
    void focusShowsHintsAndTheHintBoxLeadsToTheFirstField();
};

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
    w.state().ProjectModified = false;
    for (ChoiceList* list : {w.devices(), w.cores()}) {
        list->setFocus();
        const QString before = list->currentText();
        QTest::keyClicks(list, QStringLiteral("x5"));
        QCOMPARE(list->currentText(), before);
    }
    QCOMPARE(w.shell.calls, QStringList());
    QCOMPARE(w.state().ProjectModified, false);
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
    row("below", '.', "TxtVoltMin", "84", QStringLiteral("Minimum AC Input Voltage out of range !!!!"));
    row("above", '.', "TxtVoltMax", "301", QStringLiteral("Maximum AC Input Voltage out of range !!!!"));
    row("double blank in the message", '.', "TxtSwfrequ", "9999",
        QStringLiteral("Switching Frequency  out of range !!!!"));
    row("pasted letters", '.', "TxtInripple", "5x", QStringLiteral("Input Ripple out of range !!!!"));
    row("efficiency bounds 0.3", '.', "TxtEffi", "0.3", {});
    row("efficiency bounds 0.85", '.', "TxtEffi", "0.85", {});
    row("trailing zero", '.', "TxtEffi", "0.80", separator);
    row("a separator alone", '.', "TxtEffi", ".", separator);
    row("comma where point is used", '.', "TxtEffi", "0,8", separator);
    row("decimal out of range", '.', "TxtEffi", "0.9", QStringLiteral("Efficiency out of range !!!!"));
    row("laid-out blank after the number", '.', "TxtOutVol", "12.5 ", {});
    row("comma locale accepts a comma", ',', "TxtEffi", "0,8", {});
    row("comma locale refuses a point", ',', "TxtEffi", "0.8", separator);
    row("comma locale trailing zero", ',', "TxtEffi", "0,80", separator);
    row("second ripple bounds", '.', "TxtScripple", "0.01", {});
    row("second ripple upper", '.', "TxtScripple", "1", {});
    row("output voltage", '.', "TxtOutVol", "4.5", QStringLiteral("Output Voltage  out of range !!!!"));
    row("Ro*Co", '.', "TxtCoRo", "201", QStringLiteral("Ro*Co out of range !!!!"));
    row("reflected voltage", '.', "TxtVor", "49",
        QStringLiteral("Reflected Output Voltage out of range !!!!"));
    row("optocoupler gain", '.', "TxtCompeiGain", "0.1",
        QStringLiteral("Photocoupler gain  out of range !!!!"));
    row("soft start", '.', "TxtStartt", "21", QStringLiteral("Soft Startup Time out of range !!!!"));
    row("primary inductance", '.', "TxtL1", "49",
        QStringLiteral("Primary inductance  out of range !!!!"));
    row("turns ratio", '.', "TxtNPNS", "30.5", QStringLiteral("Turns ratio  out of range !!!!"));
    row("leakage", '.', "TxtLlk", "0", QStringLiteral("Primary leakage inductance out of range !!!!"));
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

void InputWindowTest::refusedFieldKeepsTheFocusAgainstAClick() {
    Window w;
    w.toInputPage();
    InputField* voltMin = w.field(QStringLiteral("TxtVoltMin"));
    voltMin->setFocus();
    voltMin->setText(QStringLiteral("50"));
    QRadioButton* opt60 = w.option(QStringLiteral("Opt60"));

    QTest::mouseClick(opt60, Qt::LeftButton);
    QCOMPARE(w.shell.messages, QStringList{QStringLiteral("Minimum AC Input Voltage out of range !!!!")});
    QCOMPARE(w.focus(), voltMin);
    QVERIFY(!opt60->isChecked());
    QTest::mouseClick(w.button(QStringLiteral("CmdFrmInpuExit")), Qt::LeftButton);
    QVERIFY(w.window->inputPage()->isShown());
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
    QTest::newRow("60 W on a Norix100") << 0 << "TxtOutPw" << "60" << QString();
    QTest::newRow("60 W on a Norix50") << 2 << "TxtOutPw" << "60" << nominal;
    QTest::newRow("100 W on a Norix100") << 1 << "TxtOutPw" << "100" << QString();
    QTest::newRow("101 W on a Norix100") << 0 << "TxtOutPw" << "101" << nominal;
    QTest::newRow("minimum 80 W on a Norix100") << 0 << "TxtOutPwm" << "80" << QString();
    QTest::newRow("minimum 80 W on a Norix50") << 3 << "TxtOutPwm" << "80" << minimum;
    QTest::newRow("minimum 0.1 W") << 3 << "TxtOutPwm" << "0.1" << QString();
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

QTEST_MAIN(InputWindowTest)
#include "test_inputwindow.moc"
