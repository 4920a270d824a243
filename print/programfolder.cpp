#include "programfolder.h"

#include "usertexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace norix {

QString ProgramFolder() {
    // The executable's link in /proc, which the application object reads
    // too, needs no application object: the program's files can be read
    // while it is being made.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.isEmpty() ? QCoreApplication::applicationDirPath()
                                : QFileInfo(executable).path();
}

QString ProgramFile(const QString& folder, const QString& relative) {
    QString tail = relative;
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return QDir(folder).filePath(tail);
}

QString ProgramFile(const QString& relative) {
    return ProgramFile(ProgramFolder(), relative);
}

QString LogoPath(const QString& folder) {
    return ProgramFile(folder, QString::fromLatin1(texts::LogoFile));
}

bool IsWritableFolder(const QString& folder) {
    // access() asks the system itself, which also knows about read-only mounts.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace norix
