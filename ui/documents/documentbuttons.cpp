#include "documentbuttons.h"

#include "choicelist.h"
#include "inputpage.h"
#include "mainwindow.h"
#include "regulationdevice.h"
#include "shell.h"

#include <QComboBox>

namespace norix {

DocumentButtons::DocumentButtons(MainWindow& window) : QObject(&window), m_window(window) {
    setObjectName(QStringLiteral("FrmInpuDocuments"));
    InputPage* page = window.inputPage();
    connect(page, &InputPage::specificationRequested, this, &DocumentButtons::showSpec);
    connect(page, &InputPage::diodesRequested, this,
            [this] { openChooser(DocumentGroup::Diodes); });
    connect(page, &InputPage::examplesRequested, this,
            [this] { openChooser(DocumentGroup::DemoBoards); });
    connect(page, &InputPage::applicationNotesRequested, this,
            [this] { openChooser(DocumentGroup::ApplicationNotes); });
}

DocumentChooser* DocumentButtons::chooser() {
    if (!m_chooser) {
        DocumentChooser::Host host;
        host.caption = [this] { return m_window.windowTitle(); };
        host.setCaption = [this](const QString& caption) { m_window.setWindowTitle(caption); };
        m_chooser = new DocumentChooser(m_window.shell(), m_window.programFolder(), std::move(host),
                                        &m_window);
        connect(m_chooser, &DocumentChooser::returned, this, &DocumentButtons::chooserReturned);
    }
    return m_chooser;
}

void DocumentButtons::showSpec() {
    Shell& shell = m_window.shell();
    shell.setBusyPointer(true);
    const QString caption = m_window.windowTitle();
    m_window.setWindowTitle(caption + DocumentLoadingText());
    m_window.disableInputButtons();
    chooser()->openDataSheet(m_window.inputPage()->regulationDevice()->deviceList()->currentText());
    m_window.state().ReturningToMain = true;
    m_window.enableInputButtons();
    m_window.setWindowTitle(caption);
    shell.setBusyPointer(false);
}

void DocumentButtons::openChooser(DocumentGroup group) {
    m_window.disableInputButtons();
    chooser()->choose(group);
}

void DocumentButtons::chooserReturned(bool bringMainToFront) {
    m_window.enableInputButtons();
    m_window.state().ReturningToMain = true;
    if (bringMainToFront) {
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
    }
}

DocumentButtons* AttachDocumentButtons(MainWindow& window) {
    return new DocumentButtons(window);
}

} // namespace norix
