#pragma once
// Pictures named by a path: a Qt resource (":/...", carried inside the program) or a file, which is read
// through the guarded reader (common/files.h) and decoded from memory. Qt's own file loading opens the
// blocking way, so a FIFO in a picture's place would hang the window thread; here it gives no picture at
// once.

#include <QImage>
#include <QString>

namespace zorvel {

// A null image when the picture is missing, refused (not a regular file, too large) or cannot be decoded.
// A relative path is found from the current folder (the run directory).
QImage readPicture(const QString& resourceOrPath);

} // namespace zorvel
