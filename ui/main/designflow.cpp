#include "designflow.h"

#include "designsession.h"
#include "graphframe.h"
#include "hintbox.h"
#include "inputfield.h"
#include "inputpage.h"
#include "inputwidgets.h"
#include "mainwindow.h"
#include "outputspage.h"
#include "resultcontroller.h"
#include "resultpages.h"
#include "shell.h"
#include "twips.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace norix {

namespace {

// Room between the tool buttons and the charts under them.
constexpr double ToolbarClearance = 30;

} // namespace

DesignFlow::DesignFlow(MainWindow& window)
    : QObject(&window), m_window(window),
      m_pages(new ResultPages(window.pageArea(), window.shell())),
      m_controller(new ResultController(window.session(), window.shell(), *m_pages, this)) {
    m_controller->setInputPagesHider([this] { m_window.setInputPageShown(false); });
    m_window.hideToolHintOnMouseMove(m_pages->outputsPage());
    m_window.hideToolHintOnMouseMove(m_pages->graphFrame());
    connect(m_window.inputPage(), &InputPage::continueRequested, this, &DesignFlow::continueDesign);
    m_window.pageArea()->installEventFilter(this);
    connect(m_pages, &ResultPages::backRequested, this, &DesignFlow::backToInputs);
}

DesignFlow::~DesignFlow() = default;

bool DesignFlow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.pageArea() && event->type() == QEvent::Resize)
        m_pages->relayout();
    return QObject::eventFilter(watched, event);
}

QString DesignFlow::projectTitle() const {
    return m_window.shownProjectTitle();
}

void DesignFlow::continueDesign() {
    Shell& shell = m_window.shell();
    BusyPointer busy(shell);
    DesignSession& session = m_window.session();
    session.setSpec(m_window.specification());
    const ValidationOutcome outcome = session.check(m_window.state().LastDevIndex);
    // The device and core restores and the separator repairs stay in their
    // fields whatever the check found: they are what a later save stores.
    m_window.writeBackSpecification(session.spec());
    m_window.state().CircuitVariant = session.spec().CircuitVariant;
    m_window.inputPage()->hintBox()->hide();

    if (!outcome.accepted) {
        FieldContext& context = m_window.fieldContext();
        context.checksSuspended = true;
        shell.beep();
        shell.setBusyPointer(false);
        shell.message(QString::fromStdString(outcome.message), MessageIcon::Exclamation,
                      MessageButtons::Ok);
        if (InputField* field =
                m_window.inputPage()->field(QString::fromStdString(outcome.focusField))) {
            FocusAfterMessage(field);
            field->selectAll();
        }
        context.checksSuspended = false;
        return;
    }
    // The run and the picks on the result pages work on the fields as they
    // now stand, repairs included.
    session.setSpec(m_window.specification());
    enterResultMode();
    m_pages->setProjectTitle(projectTitle());
    m_controller->runDesign();
    m_window.logo()->raise();
    m_window.placeToolbar();
}

void DesignFlow::enterResultMode() {
    m_window.setMode(WindowMode::Results);
    const QToolButton* open = m_window.openButton();
    m_pages->setTopClearance(TopTwips(open) + HeightTwips(open) + ToolbarClearance);
}

void DesignFlow::backToInputs() {
    Shell& shell = m_window.shell();
    BusyPointer busy(shell);
    m_pages->leave();
    m_window.setInputPageShown(true);
    // Back from the results offers the project for saving again.
    m_window.setSavingOffered(true);
    m_window.setMode(WindowMode::Inputs);
    m_window.inputPage()->field(QStringLiteral("TxtVoltMin"))->setFocus(Qt::OtherFocusReason);
}

} // namespace norix
