#pragma once

#include "shell.h"

class QWidget;

namespace norix {

// The desktop's own services: QMessageBox, QFileDialog, QPrintDialog,
// QDesktopServices, QApplication::beep and override cursors.
class QtShell : public Shell {
public:
    // Dialogs are parented to the active window at the moment of the call.
    QtShell() = default;

    void beep() override;
    MessageAnswer message(const QString& text, MessageIcon icon, MessageButtons buttons,
                          const QString& title) override;
    QString openFileName(const QString& caption, const QString& directory, const QString& filter,
                         const QString& defaultSuffix) override;
    QString saveFileName(const QString& caption, const QString& suggestedPath,
                         const QString& filter, const QString& defaultSuffix) override;
    int chooseItem(const QString& caption, const QString& label, const QStringList& items,
                   int current) override;
    bool choosePrinter(QPrinter& printer) override;
    void setBusyPointer(bool busy) override;
    bool busyPointer() const override { return m_busy; }
    bool openDocument(const QString& path) override;

private:
    bool m_busy = false;
};

} // namespace norix
