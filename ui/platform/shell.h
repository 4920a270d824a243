#pragma once
// The one door from the windows to modal and desktop services: beep, message
// boxes, prompts, file and printer dialogs, the screen-wide pointer and
// opening a document. The program installs QtShell; widget tests install
// FakeShell, which records every call in order and answers from a script, so
// a test can assert "beep, then the message, then the focus" without a modal
// loop.

#include <QString>
#include <QStringList>

class QPrinter;

namespace norix {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class Shell {
public:
    virtual ~Shell() = default;

    virtual void beep() = 0;

    // A modal message box; the title defaults to the application title.
    virtual MessageAnswer message(const QString& text, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok,
                                  const QString& title = QString()) = 0;

    // File dialogs: the chosen path, or an empty string when cancelled.
    // `filter` is in Qt's form, e.g. "Norix Project Files (*.sro)";
    // `defaultSuffix` ("sro", no dot) is added to a name typed without one.
    // The save dialog asks before replacing an existing file.
    virtual QString openFileName(const QString& caption, const QString& directory,
                                 const QString& filter,
                                 const QString& defaultSuffix = QString()) = 0;
    virtual QString saveFileName(const QString& caption, const QString& suggestedPath,
                                 const QString& filter,
                                 const QString& defaultSuffix = QString()) = 0;

    // A modal choice of one entry of `items` with `label` above the list:
    // the chosen position, or -1 when cancelled. The list opens on `current`.
    virtual int chooseItem(const QString& caption, const QString& label, const QStringList& items,
                           int current) {
        (void)caption, (void)label, (void)items;
        return current;
    }

    // The printer dialog on `printer`; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;

    // The screen-wide pointer: the hourglass while long work runs, else the arrow.
    virtual void setBusyPointer(bool busy) = 0;
    virtual bool busyPointer() const = 0;

    // Opens a document in the desktop's viewer; false when that failed.
    virtual bool openDocument(const QString& path) = 0;
};

// Shows the busy pointer for the lifetime of the guard, then the arrow.
class BusyPointer {
public:
    explicit BusyPointer(Shell& shell) : m_shell(shell) { m_shell.setBusyPointer(true); }
    ~BusyPointer() { m_shell.setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Shell& m_shell;
};

QString ApplicationTitle();

} // namespace norix
