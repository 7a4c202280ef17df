#include "platform/picture_file.h"

#include "common/files.h"
#include "platform/picture_decode.h"

#include <QFile>

#include <filesystem>

namespace zorvel {

QImage readPicture(const QString& resourceOrPath) {
    if (resourceOrPath.isEmpty()) return {};
    // Resources live in the program's memory: no file is opened for them.
    if (resourceOrPath.startsWith(QLatin1Char(':'))) return QImage(resourceOrPath);
    const Bytes bytes = readWholeFile(std::filesystem::path(QFile::encodeName(resourceOrPath).toStdString()));
    if (bytes.empty()) return {};
    return decodePicture(bytes);
}

} // namespace zorvel
