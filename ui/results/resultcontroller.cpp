#include "resultcontroller.h"

#include "designsession.h"
#include "outputspage.h"
#include "resultpages.h"
#include "shell.h"

#include <QStringList>
#include <QWidget>

namespace norix {

ResultController::ResultController(DesignSession& session, Shell& shell, ResultPages& pages,
                                   QObject* parent)
    : QObject(parent), m_session(session), m_shell(shell), m_pages(pages) {
    connect(&pages, &ResultPages::standardCapacitorPicked, this,
            &ResultController::pickStandardCapacitor);
    connect(&pages, &ResultPages::mainsVoltagePicked, this, &ResultController::pickMainsVoltage);
}

QWidget* ResultController::window() const {
    return m_pages.outputsPage()->window();
}

void ResultController::startRun() {
    window()->setWindowTitle(window()->windowTitle() + ComputingCaption);
    m_pages.placeOutputsFrame();
}

void ResultController::finishRun() {
    if (m_hideInputs)
        m_hideInputs();
    const DesignEngine& engine = m_session.engine();
    m_pages.showRun(engine.result(), engine.view(), engine.state());
    QStringList voltages;
    for (const std::string& voltage : engine.mainsVoltageChoices())
        voltages << QString::fromStdString(voltage);
    m_pages.setMainsVoltageChoices(voltages);
    m_pages.reportLimits(engine.view());
    window()->setWindowTitle(m_pages.resultCaption());
}

void ResultController::runDesign() {
    BusyPointer busy(m_shell);
    startRun();
    m_session.run();
    finishRun();
}

void ResultController::pickStandardCapacitor(const QString& text) {
    const std::string picked = text.toStdString();
    if (IsEmptyEntry(picked))
        return;
    BusyPointer busy(m_shell);
    const QString caption = window()->windowTitle();
    startRun();
    if (const auto refusal = m_session.pickCapacitor(picked)) {
        window()->setWindowTitle(caption);
        m_pages.refuseCapacitorPick(*refusal);
        return;
    }
    finishRun();
}

void ResultController::pickMainsVoltage(int source, const QString& text) {
    BusyPointer busy(m_shell);
    if (const auto refusal =
            m_session.pickMainsVoltage(static_cast<WaveformSource>(source), text.toStdString())) {
        m_pages.refuseWaveformPick(*refusal, source);
        return;
    }
    m_pages.showPickedWaveforms(m_session.engine().result(), source);
}

} // namespace norix
