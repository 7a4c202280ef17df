#include "platform/picture_prefetch.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTemporaryDir>

#include <atomic>

namespace zorvel {
namespace {

QString writePicture(const QTemporaryDir& dir, const char* name, QColor colour) {
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Each path listed is taken as often as it is listed; after that, and once the prefetch is gone, the file
// as it is then is read, so a picture replaced later is never served from the prefetch.
TEST(PicturePrefetch, takenAsOftenAsListed_thenTheFileIsReadAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString twice = writePicture(dir, "twice.png", Qt::red);
    const QString untaken = writePicture(dir, "untaken.png", Qt::red);
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    std::atomic<bool> firstRan = false;
    {
        const PicturePrefetch prefetch({twice, twice, untaken, missing}, [&] { firstRan = true; });
        const QImage first = formPicture(twice);
        const QImage second = formPicture(twice);
        writePicture(dir, "twice.png", Qt::blue);
        EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::red));
        EXPECT_EQ(second.pixelColor(3, 3), QColor(Qt::red));
        EXPECT_EQ(formPicture(twice).pixelColor(3, 3), QColor(Qt::blue));
        EXPECT_TRUE(formPicture(missing).isNull());
        writePicture(dir, "untaken.png", Qt::blue);
    }
    EXPECT_TRUE(firstRan);
    EXPECT_EQ(formPicture(untaken).pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_TRUE(formPicture(QString()).isNull());
}

} // namespace
} // namespace zorvel
