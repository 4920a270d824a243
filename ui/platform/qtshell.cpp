#include "qtshell.h"

#include "usertexts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace norix {

QString ApplicationTitle() {
    return QString::fromLatin1(texts::ProgramTitle);
}

void QtShell::beep() {
    QApplication::beep();
}

MessageAnswer QtShell::message(const QString& text, MessageIcon icon, MessageButtons buttons,
                               const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? ApplicationTitle() : title);
    // File names and project texts are shown as they are: a name with
    // markup in it is a name, not a page to lay out.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // A message box shows over the arrow, whatever the work around it does.
    const bool wasBusy = m_busy;
    if (wasBusy)
        setBusyPointer(false);
    const int answer = box.exec();
    if (wasBusy)
        setBusyPointer(true);
    switch (answer) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
    }
}

namespace {

QString runFileDialog(QFileDialog::AcceptMode mode, const QString& caption, const QString& start,
                      const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(QApplication::activeWindow(), caption, start, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The replace question is on by default in save mode and stays on.
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtShell::openFileName(const QString& caption, const QString& directory,
                              const QString& filter, const QString& defaultSuffix) {
    return runFileDialog(QFileDialog::AcceptOpen, caption, directory, filter, defaultSuffix);
}

QString QtShell::saveFileName(const QString& caption, const QString& suggestedPath,
                              const QString& filter, const QString& defaultSuffix) {
    return runFileDialog(QFileDialog::AcceptSave, caption, suggestedPath, filter, defaultSuffix);
}

int QtShell::chooseItem(const QString& caption, const QString& label, const QStringList& items,
                        int current) {
    bool accepted = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), caption, label,
                                                 items, current, false, &accepted);
    return accepted ? static_cast<int>(items.indexOf(chosen)) : -1;
}

bool QtShell::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void QtShell::setBusyPointer(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool QtShell::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace norix
