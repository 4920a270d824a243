#pragma once
// Opening a reference document in the desktop's PDF viewer, in two steps:
// the document's container is linked to the file, then activated, which
// hands the file to the viewer through Shell without waiting for it. Each
// failing step gives a beep and a message box, and the caller's sequence
// goes on with its next step.
//
// A link fails when the file is not there (or is no readable file); the
// message then names the file, and the container, having nothing to show,
// is not activated. An activation fails when the desktop could not start a
// viewer for it.

#include <QString>

namespace norix {

class Shell;

// The message of a viewer that could not be started.
QString DocumentViewerFailedMessage();
// The message of a document file that is not there.
QString DocumentMissingMessage(const QString& path);

// One document container: it holds the file it was last linked to.
struct DocumentContainer {
    QString name;       // "OLE50", "OLEApp", ...
    QString linkedPath; // empty until a link succeeds

    // Link to `path`; on failure the container is unlinked and the
    // failure shown. True when linked.
    bool link(Shell& shell, const QString& path);
    // Open the linked file in the viewer; false (with the message) when
    // the viewer could not be started or nothing is linked.
    bool activate(Shell& shell);
};

// Link then activate; true when the viewer was asked to show the file.
bool OpenDocument(Shell& shell, DocumentContainer& container, const QString& path);

// "Response Form" of the start-up screen: the busy pointer while the
// response form (the program folder's "\pdf\respo.pdf") is opened through
// the screen's own container, then the arrow.
void OpenResponseForm(Shell& shell, const QString& programFolder);

} // namespace norix
