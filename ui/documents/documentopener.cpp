#include "documentopener.h"

#include "programfolder.h"
#include "shell.h"

#include <QDir>
#include <QFileInfo>

namespace norix {

namespace {

const QString ResponseFormFile = QStringLiteral("\\pdf\\respo.pdf");

void refuse(Shell& shell, const QString& message) {
    shell.beep();
    shell.message(message, MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace

QString DocumentViewerFailedMessage() {
    return QStringLiteral("Application already running !!!!  (Use  Alt + Tab)");
}

QString DocumentMissingMessage(const QString& path) {
    return QStringLiteral("The document %1 cannot be found.").arg(QDir::toNativeSeparators(path));
}

bool DocumentContainer::link(Shell& shell, const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        linkedPath.clear();
        refuse(shell, DocumentMissingMessage(path));
        return false;
    }
    linkedPath = path;
    return true;
}

bool DocumentContainer::activate(Shell& shell) {
    if (linkedPath.isEmpty())
        return false;
    if (!shell.openDocument(linkedPath)) {
        refuse(shell, DocumentViewerFailedMessage());
        return false;
    }
    return true;
}

bool OpenDocument(Shell& shell, DocumentContainer& container, const QString& path) {
    // A container whose link failed has nothing to open: activating it would
    // only add a second, misleading message to the one that named the file.
    if (!container.link(shell, path))
        return false;
    return container.activate(shell);
}

void OpenResponseForm(Shell& shell, const QString& programFolder) {
    DocumentContainer responseForm{QStringLiteral("OLERespo"), QString()};
    BusyPointer busy(shell);
    OpenDocument(shell, responseForm, ProgramFile(programFolder, ResponseFormFile));
}

} // namespace norix
