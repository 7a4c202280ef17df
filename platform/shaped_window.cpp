#include "platform/shaped_window.h"

#include "platform/picture_file.h"

#include <QBitmap>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QWidget>

namespace zorvel {

namespace {

// A mono image with bit 1 (drawn black, which a bitmap mask keeps) where the pixel is not white.
QImage monoMask(const QImage& image) {
    QImage mask = image.convertToFormat(QImage::Format_RGB32)
                      .createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor);
    // createMaskFromColor leaves the meaning of the two indexes to the colour table; fix it.
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return mask;
}

} // namespace

QBitmap maskFromImage(const QImage& image) {
    if (image.isNull()) return {};
    return QBitmap::fromImage(monoMask(image));
}

bool shapeWindowFromImage(QWidget* window, const QImage& image) {
    if (!window) return false;
    const QBitmap mask = maskFromImage(image);
    if (mask.isNull()) return false;
    window->setMask(mask);
    return true;
}

bool shapeWindowFromFile(QWidget* window, const QString& path) {
    if (!window) return false;
    // Cached as mono images (not pixmaps) so that nothing of the cache needs the GUI at program exit.
    // The key carries the file's size and time, so a replaced file is scanned again.
    static QHash<QString, QImage> cache; // window thread only
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
                        QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        const QImage image = readPicture(path);
        if (image.isNull()) return false;
        it = cache.insert(key, monoMask(image));
    }
    window->setMask(QBitmap::fromImage(*it));
    return true;
}

} // namespace zorvel
