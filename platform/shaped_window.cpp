#include "platform/shaped_window.h"

#include "platform/picture_file.h"

#include <QBitmap>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <mutex>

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

namespace {

struct ShapeCache {
    std::mutex mutex;
    // Mono images, not pixmaps, so that nothing of the cache needs the GUI at program exit.
    QHash<QString, QImage> masks;
};

ShapeCache& shapeCache() {
    static ShapeCache instance;
    return instance;
}

// The key carries the file's size and time, so a replaced file is scanned again.
QString shapeKey(const QString& path) {
    const QFileInfo info(path);
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

// The cached mask of the picture, scanning it when the cache has none; null when it cannot be read.
QImage shapeMask(const QString& path) {
    ShapeCache& cache = shapeCache();
    const QString key = shapeKey(path);
    {
        const std::lock_guard lock(cache.mutex);
        const auto it = cache.masks.constFind(key);
        if (it != cache.masks.constEnd()) return *it;
    }
    const QImage image = readPicture(path);
    if (image.isNull()) return {};
    QImage mask = monoMask(image);
    const std::lock_guard lock(cache.mutex);
    cache.masks.insert(key, mask);
    return mask;
}

} // namespace

bool shapeWindowFromFile(QWidget* window, const QString& path) {
    if (!window) return false;
    const QImage mask = shapeMask(path);
    if (mask.isNull()) return false;
    window->setMask(QBitmap::fromImage(mask));
    return true;
}

void prepareWindowShape(const QString& path) {
    shapeMask(path);
}

} // namespace zorvel
