#pragma once
// The design run on screen and the two kinds of pick on the result pages.
// It hands the work to the open design (DesignSession, whose specification
// the window has set) and shows what the engine wrote through ResultPages;
// the window hides its input pages when a run ends.
//
// Everything runs on the user-interface thread behind the busy pointer;
// refusals and limit messages reach the user through Shell.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace norix {

class DesignSession;
class ResultPages;
class Shell;

class ResultController : public QObject {
    Q_OBJECT
public:
    // Reacts to the capacitor and "New Vmains" picks of `pages`.
    ResultController(DesignSession& session, Shell& shell, ResultPages& pages,
                     QObject* parent = nullptr);

    // Runs when a run has computed and before its results show: the window
    // hides its input frames, hint box and input buttons.
    void setInputPagesHider(std::function<void()> hide) { m_hideInputs = std::move(hide); }

    // One design run on an accepted specification, from the busy pointer and
    // the wait caption to the numeric page, the limit messages and the
    // caption "Project Outputs  -  " with the project title.
    void runDesign();

    // A pick in CmbFraOutputC2 (refused with its message, or a new run) and
    // in CmbGraphics / Cmb1Graphics (source 1 / 2: refused above the
    // maximum mains voltage, or both waveforms redrawn).
    void pickStandardCapacitor(const QString& text);
    void pickMainsVoltage(int source, const QString& text);

    static inline const QString ComputingCaption =
        QStringLiteral("              Computing......Please wait......");

private:
    QWidget* window() const;
    void startRun();
    void finishRun();

    DesignSession& m_session;
    Shell& m_shell;
    ResultPages& m_pages;
    std::function<void()> m_hideInputs;
};

} // namespace norix
