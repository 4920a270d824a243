#pragma once
// The program folder: where the executable lives, with the build's copy of
// resources/ beside it (bmp/, schem/, pdf/, project/). Resources are named
// as the program folder followed by a relative path that starts with a
// backslash ("\bmp\lo1.bmp"); ProgramFile turns such a name into a path of
// this platform.

#include <QString>

namespace norix {

// The folder of the running executable, without a trailing separator; also
// before the application object exists.
QString ProgramFolder();

// `folder` followed by `relative` ("\bmp\lo1.bmp" or "/bmp/lo1.bmp").
QString ProgramFile(const QString& folder, const QString& relative);

// ProgramFile in the folder of the running executable.
QString ProgramFile(const QString& relative);

// The logo of the windows and printed pages in `folder`.
QString LogoPath(const QString& folder);

// Whether this user may create files in `folder` (false for an installed
// program's folder, which then keeps its working files per user).
bool IsWritableFolder(const QString& folder);

} // namespace norix
