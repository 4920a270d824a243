#pragma once
// The program's temporary folder, emptied and removed at every start.
//
// Clearing is confined to the folder itself: only entries directly inside it
// are deleted, a symbolic link is deleted as a link and never followed, a
// sub-folder is left alone (so the folder itself then stays), and a folder
// that is itself a link is not touched at all. Nothing outside the folder
// can be reached, even if its contents are swapped for links while the
// clearing runs.

#include <QString>

namespace norix {

// "temp" beside the program when the program folder can be written; else
// (an installed program) the per-user folder "temp" in the user's cache
// location, so that one user's start never touches another user's files.
QString TemporaryFolder(const QString& programFolder);

struct ClearOutcome {
    int filesRemoved = 0;
    bool folderRemoved = false; // also false when there was no folder
};

// Deletes the files and links inside `folder`, then the folder when it is
// empty. A missing folder is no error; every failure is skipped.
ClearOutcome ClearTemporaryFolder(const QString& folder);

} // namespace norix
