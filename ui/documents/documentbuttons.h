#pragma once
// The document buttons of the main window's input page: "Show Spec" opens
// the data sheet of the chosen device, "Diodes Spec", "App.Examples" and
// "App.Notes" show the document window FrmOle with their chooser. The
// seven buttons of the page are disabled while a document is chosen or
// opened, and the window gets them back, with ReturningToMain set, when
// the document window is left. The main window stays on view in its input
// mode meanwhile: the document window is modal over it, and the buttons are
// disabled, not hidden, which is why no window mode is asked for.

#include "documentchooser.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace norix {

class InputPage;
class Shell;
struct InputWindowState;

class DocumentButtons : public QObject {
    Q_OBJECT
public:
    // Wires the four document buttons of `page`, the input page of `window`
    // (the main window, whose caption shows the loading text); owned by the
    // window.
    DocumentButtons(QWidget& window, InputPage& page, InputWindowState& state, Shell& shell,
                    QString programFolder);

    // The document window, made at its first use.
    DocumentChooser* chooser();
    // Only when it exists already.
    DocumentChooser* existingChooser() const { return m_chooser; }

    void showSpec();
    void openChooser(DocumentGroup group);

private:
    void chooserReturned(bool bringMainToFront);

    QWidget& m_window;
    InputPage& m_page;
    InputWindowState& m_state;
    Shell& m_shell;
    QString m_programFolder;
    QPointer<DocumentChooser> m_chooser;
};

} // namespace norix
