#include "stabilityflow.h"

#include "designsession.h"
#include "resultpages.h"
#include "shell.h"
#include "stabilitywindow.h"

namespace norix {

StabilityFlow::StabilityFlow(DesignSession& session, Shell& shell, ResultPages& pages,
                             ChildWindowHost& host, QWidget& window)
    : QObject(&window), m_session(session), m_shell(shell), m_pages(pages), m_host(host),
      m_window(window) {
    connect(&pages, &ResultPages::compensationRequested, this, [this] { open(); });
}

StabilityWindow* StabilityFlow::open() {
    m_shell.setBusyPointer(true);
    const StabilityInputs inputs = m_session.compensationInputs();
    if (inputs.RegulationType == Regulation::Primary)
        m_pages.enablePickLists();
    auto* page = new StabilityWindow(m_session, m_shell, m_host, inputs, &m_window);
    m_page = page;
    page->open();
    return page;
}

} // namespace norix
