#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace norix {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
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

} // namespace norix
