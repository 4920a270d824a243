#pragma once
// The pictures of the program folder (the logo, the start-up picture) as
// images, which any thread may read, or as pixmaps for the screen. They are uncompressed 24-bit BMP
// files, which are read here straight into the pixmap's pixels: the general image reader first
// looks through every image format plugin and then converts pixel by pixel, which is most of what
// the start-up screen spends before it can show. Any other file goes to the general reader; a
// missing or unreadable one gives a null pixmap.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace norix {

// Safe on any thread: the start-up screen's pictures are read while the
// program is still connecting to the display.
QImage ReadProgramPicture(const QString& path);

// ReadProgramPicture as a pixmap: on the GUI thread only.
QPixmap LoadProgramPicture(const QString& path);

} // namespace norix
