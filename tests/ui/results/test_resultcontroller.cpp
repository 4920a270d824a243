// The design run on screen and the picks of the result pages, with the real
// engine behind them and a FakeShell in front.

#include "designsession.h"
#include "fakeshell.h"
#include "graphframe.h"
#include "linechart.h"
#include "resultcontroller.h"
#include "resultfixture.h"
#include "resultpages.h"
#include "resultwidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace norix;
using Button = ResultButtonBar::Button;

namespace {

const QString ResultCaption = QStringLiteral("Project Outputs  -  Charger");

struct Session {
    Session() {
        host.resize(1280, 1024);
        host.setWindowTitle(QStringLiteral("Project Parameters  -  Charger"));
        host.show();
        pages = std::make_unique<ResultPages>(&host, shell);
        pages->setProjectTitle(QStringLiteral("Charger"));
        controller = std::make_unique<ResultController>(design, shell, *pages);
        controller->setInputPagesHider([this] { captionWhileComputing = host.windowTitle(); });
    }
    // Continue's check, then the run, as the input page does it.
    void continueDesign() {
        design.setSpec(spec);
        if (!design.check(0).accepted)
            qFatal("the test design was refused");
        controller->runDesign();
    }
    QString text(const char* name) const {
        return host.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    double number(const char* name) const { return text(name).toDouble(); }
    QComboBox* list(const char* name) const {
        return host.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    void pick(const char* listName, const QString& entry) {
        QComboBox* combo = list(listName);
        const int index = combo->findText(entry);
        if (index < 0)
            qFatal("no entry %s in %s", qPrintable(entry), listName);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    QWidget host;
    FakeShell shell;
    DesignSession design;
    DesignSpec spec = norix::testing::realisticSpec();
    std::unique_ptr<ResultPages> pages;
    std::unique_ptr<ResultController> controller;
    QString captionWhileComputing;
};

} // namespace

class TestResultController : public QObject {
    Q_OBJECT
private slots:
    void runShowsTheNumericPageWithTheEngineResults();
    void bothLimitsOfAStarvedBusAreReported();
    void largerStandardCapacitorRecomputes();
    void smallerStandardCapacitorIsRefused();
    void newMainsVoltageRedrawsBothWaveforms();
};

void TestResultController::runShowsTheNumericPageWithTheEngineResults() {
    Session session;
    session.continueDesign();
    QCOMPARE(session.captionWhileComputing,
             QStringLiteral("Project Parameters  -  Charger") + ResultController::ComputingCaption);
    QCOMPARE(session.host.windowTitle(), ResultCaption);
    QCOMPARE(session.shell.calls, (QStringList{"busy", "arrow"}));
    QCOMPARE(session.text("TxtFraOutputVmin"),
             QString::fromStdString(session.design.engine().result().Vmin));
    QCOMPARE(session.text("TxtFraOutputOpmode"),
             QString::fromStdString(session.design.engine().result().Opmode));
    QVERIFY(session.number("TxtFraOutputVmin") > 70);
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputVmin")), ResultYellow);
    QVERIFY(session.host.findChild<QWidget*>("FraOutput")->isVisible());
    QVERIFY(!session.pages->buttonBar()->button(Button::Outputs)->isEnabled());

    GraphFrame* graphs = session.pages->graphFrame();
    for (int chart = 1; chart <= 6; ++chart)
        QCOMPARE(graphs->chart(chart)->pointCount(), 44); // 85 to 300 V in 5 V steps
    QCOMPARE(graphs->chart(7)->title(), QStringLiteral("Primary Current shape @ Vmains = 85 V"));
    QCOMPARE(graphs->chart(8)->title(), QStringLiteral("Drain Voltage shape @ Vmains = 85 V"));
    QVERIFY(graphs->chart(8)->pointCount() > 200);
}

void TestResultController::bothLimitsOfAStarvedBusAreReported() {
    Session session;
    // 100 W through the capacitor sized for an 80 V ripple: the bus dips to
    // about 40 V and the peak current passes the Norix100's 3 A.
    session.spec.OutPw = "100";
    session.spec.Inripple = "80";
    session.continueDesign();
    const QStringList messages = {
        QStringLiteral("Minimum DC Input Voltage too low. Please decrease the Input ripple !!!"),
        QStringLiteral("Primary Peak Current Higher than the Maximum allowed  ( 3 A )!!!!")};
    QStringList expected = {"busy"};
    for (const QString& message : messages)
        expected << "beep"
                 << "arrow" << QStringLiteral("message exclamation ok: ") + message;
    expected << "arrow";
    QCOMPARE(session.shell.calls, expected);
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputVmin")), LimitRed);
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputVdrain")), ResultYellow);
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputIpeak")), LimitRed);
    QCOMPARE(session.host.windowTitle(), ResultCaption);

    // Back to a sound design: the boxes return to yellow and nothing is reported.
    session.spec = norix::testing::realisticSpec();
    session.shell.clear();
    session.continueDesign();
    QCOMPARE(session.shell.messages, QStringList());
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputVmin")), ResultYellow);
    QCOMPARE(BoxColour(session.host.findChild<QLineEdit*>("TxtFraOutputIpeak")), ResultYellow);
}

void TestResultController::largerStandardCapacitorRecomputes() {
    Session session;
    session.continueDesign();
    const QString computed = session.text("TxtFraOutputC2");
    const double vmin = session.number("TxtFraOutputVmin");
    const double ripple = session.number("TxtFraOutputCrip");
    session.shell.clear();
    session.pick("CmbFraOutputC2", QStringLiteral("220"));
    QCOMPARE(session.list("CmbFraOutputC2")->currentText(), QStringLiteral(" 220"));
    QVERIFY(session.number("TxtFraOutputVmin") > vmin);
    QVERIFY(session.number("TxtFraOutputCrip") < ripple);
    QCOMPARE(session.text("TxtFraOutputC2"), computed);
    QCOMPARE(session.shell.calls, (QStringList{"busy", "arrow"}));
    QCOMPARE(session.captionWhileComputing, ResultCaption + ResultController::ComputingCaption);
    QCOMPARE(session.host.windowTitle(), ResultCaption);
}

void TestResultController::smallerStandardCapacitorIsRefused() {
    Session session;
    session.continueDesign();
    const QString inUse = session.list("CmbFraOutputC2")->currentText();
    const QString vmin = session.text("TxtFraOutputVmin");
    QCOMPARE(inUse, QStringLiteral(" 150"));
    session.shell.clear();
    session.pick("CmbFraOutputC2", QStringLiteral("100"));
    const QString refusal =
        QStringLiteral("Select a standard value higher than the calculated one !!!!");
    QCOMPARE(session.shell.calls,
             (QStringList{"busy", "beep", "arrow",
                          QStringLiteral("message exclamation ok: ") + refusal, "arrow"}));
    QCOMPARE(session.list("CmbFraOutputC2")->currentText(), inUse);
    QCOMPARE(session.text("TxtFraOutputVmin"), vmin);
    QCOMPARE(session.host.windowTitle(), ResultCaption);
}

void TestResultController::newMainsVoltageRedrawsBothWaveforms() {
    Session session;
    session.continueDesign();
    QTest::mouseClick(session.pages->buttonBar()->button(Button::Idsh), Qt::LeftButton);
    GraphFrame* graphs = session.pages->graphFrame();
    const QList<QPointF> atLowMains = graphs->chart(8)->drawnPoints();

    session.pick("CmbGraphics", QStringLiteral("230"));
    QCOMPARE(graphs->chart(7)->title(), QStringLiteral("Primary Current shape @ Vmains = 230 V"));
    QCOMPARE(graphs->chart(8)->title(), QStringLiteral("Drain Voltage shape @ Vmains = 230 V"));
    QVERIFY(graphs->chart(8)->drawnPoints() != atLowMains);
    QCOMPARE(session.list("CmbGraphics")->currentText(), QStringLiteral("New Vmains"));
    QVERIFY(graphs->chart(7)->isVisible());
    QVERIFY(!session.pages->buttonBar()->button(Button::Idsh)->isEnabled());

    // Above the maximum mains voltage of 264 V a pick is refused; below it draws.
    QTest::mouseClick(session.pages->buttonBar()->button(Button::Vdsh), Qt::LeftButton);
    session.shell.clear();
    session.pick("Cmb1Graphics", QStringLiteral("265"));
    const QString refusal =
        QStringLiteral("Select a  value lower than the  Maximum AC Input Voltage  (264 V ) !!!!");
    QCOMPARE(session.shell.messages, QStringList{refusal});
    QCOMPARE(graphs->chart(8)->title(), QStringLiteral("Drain Voltage shape @ Vmains = 230 V"));
    QCOMPARE(session.list("Cmb1Graphics")->currentText(), QStringLiteral("New Vmains"));
    session.pick("Cmb1Graphics", QStringLiteral("260"));
    QCOMPARE(graphs->chart(8)->title(), QStringLiteral("Drain Voltage shape @ Vmains = 260 V"));
    QVERIFY(graphs->chart(8)->isVisible());
    QVERIFY(!graphs->chart(7)->isVisible());
}

QTEST_MAIN(TestResultController)
#include "test_resultcontroller.moc"
