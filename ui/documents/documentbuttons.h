#pragma once
// The document buttons of the main window's input page: "Show Spec" opens
// the data sheet of the chosen device, "Diodes Spec", "App.Examples" and
// "App.Notes" show the document window FrmOle with their chooser. The
// seven buttons of the page are disabled while a document is chosen or
// opened, and the window gets them back, with ReturningToMain set, when
// the document window is left.

#include "documentchooser.h"

#include <QObject>
#include <QPointer>

namespace norix {

class MainWindow;

class DocumentButtons : public QObject {
    Q_OBJECT
public:
    // Wires the four buttons of `window`'s input page; owned by the window.
    explicit DocumentButtons(MainWindow& window);

    // The document window, made at its first use.
    DocumentChooser* chooser();
    // Only when it exists already.
    DocumentChooser* existingChooser() const { return m_chooser; }

    void showSpec();
    void openChooser(DocumentGroup group);

private:
    void chooserReturned(bool bringMainToFront);

    MainWindow& m_window;
    QPointer<DocumentChooser> m_chooser;
};

// The document buttons of a new main window.
DocumentButtons* AttachDocumentButtons(MainWindow& window);

} // namespace norix
