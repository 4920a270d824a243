#include "temporaryfolder.h"

#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norix {

QString TemporaryFolder(const QString& programFolder) {
    if (IsWritableFolder(programFolder))
        return ProgramFile(programFolder, QStringLiteral("\\temp"));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/norix-design") : cache)
        .filePath(QStringLiteral("temp"));
}

ClearOutcome ClearTemporaryFolder(const QString& folder) {
    ClearOutcome outcome;
    const QByteArray path = QFile::encodeName(folder);
    // O_NOFOLLOW: a folder that is itself a link is not opened. Every later
    // step works relative to this descriptor, so renaming or replacing the
    // path meanwhile cannot redirect a deletion elsewhere.
    const int folderFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return outcome;
    DIR* entries = ::fdopendir(folderFd);
    if (!entries) {
        ::close(folderFd);
        return outcome;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
            continue;
        // Without AT_REMOVEDIR, unlinkat removes a link itself, never its target,
        // and refuses a folder that took the entry's place.
        if (::unlinkat(folderFd, name, 0) == 0)
            ++outcome.filesRemoved;
    }
    ::closedir(entries); // closes folderFd too
    // rmdir removes only an empty folder and does not follow a link.
    outcome.folderRemoved = ::rmdir(path.constData()) == 0;
    return outcome;
}

} // namespace norix
