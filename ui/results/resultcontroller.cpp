#include "resultcontroller.h"

#include "designengine.h"
#include "outputspage.h"
#include "resultpages.h"
#include "shell.h"

#include <QStringList>
#include <QWidget>

namespace norix {

ResultController::ResultController(DesignEngine& engine, Shell& shell, ResultPages& pages,
                                   SpecSource spec, QObject* parent)
    : QObject(parent), m_engine(engine), m_shell(shell), m_pages(pages), m_spec(std::move(spec)) {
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
    m_pages.showRun(m_engine.result(), m_engine.view(), m_engine.state());
    QStringList voltages;
    for (const std::string& voltage : m_engine.mainsVoltageChoices())
        voltages << QString::fromStdString(voltage);
    m_pages.setMainsVoltageChoices(voltages);
    m_pages.reportLimits(m_engine.view());
    window()->setWindowTitle(m_pages.resultCaption());
}

void ResultController::runDesign() {
    BusyPointer busy(m_shell);
    startRun();
    m_engine.RunDesignEngine(m_spec());
    finishRun();
}

void ResultController::pickStandardCapacitor(const QString& text) {
    const std::string picked = text.toStdString();
    if (IsEmptyEntry(picked))
        return;
    BusyPointer busy(m_shell);
    const QString caption = window()->windowTitle();
    startRun();
    if (const auto refusal = m_engine.PickStandardCapacitor(m_spec(), picked)) {
        window()->setWindowTitle(caption);
        m_pages.refuseCapacitorPick(*refusal);
        return;
    }
    finishRun();
}

void ResultController::pickMainsVoltage(int source, const QString& text) {
    BusyPointer busy(m_shell);
    if (const auto refusal = m_engine.DrawWaveforms(m_spec(), source, text.toStdString())) {
        m_pages.refuseWaveformPick(*refusal, source);
        return;
    }
    m_pages.showPickedWaveforms(m_engine.result(), source);
}

} // namespace norix
