#pragma once
// The way from the input page to the results and back: Continue checks the
// whole specification through the engine and either refuses it on the spot
// (beep, arrow, message, the field focused with its text selected) or puts
// the window in result mode and runs the design; Back on the result pages
// returns to the inputs with every value kept.
//
// It owns the result pages of its window; the design engine is the open
// project's (MainWindow::session()).

#include <QObject>

namespace norix {

class MainWindow;
class ResultController;
class ResultPages;

class DesignFlow : public QObject {
    Q_OBJECT
public:
    explicit DesignFlow(MainWindow& window);
    ~DesignFlow() override;

    ResultPages& resultPages() { return *m_pages; }
    ResultController& controller() { return *m_controller; }

    // CmdFrmInpuContinue: the whole-specification check, then result mode and the run.
    void continueDesign();
    // CmdFrmInpuExit1: back to the input page.
    void backToInputs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterResultMode();
    QString projectTitle() const;

    MainWindow& m_window;
    ResultPages* m_pages;
    ResultController* m_controller;
};

} // namespace norix
