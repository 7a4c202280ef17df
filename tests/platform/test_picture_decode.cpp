// Pictures decoded straight to 32 bits, and the picture box that scales a picture once and then only
// copies it.

#include "test_gui_support.h"

#include "platform/picture_box.h"
#include "platform/picture_decode.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include <jpeglib.h>

using namespace zorvel;

namespace {

std::span<const unsigned char> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

QByteArray encoded(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A picture with gradients and edges, so that colour conversion and upsampling matter.
QImage testPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x / 8 + y / 8) % 2 ? 200 : 40));
    return image;
}

// A four-component JPEG, which libjpeg-turbo cannot turn into RGB.
QByteArray cmykJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4, 0);
    for (int x = 0; x < width; ++x)
        row[static_cast<std::size_t>(x) * 4 + 3] = 255; // no ink at all: white (Adobe's inverted CMYK)
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<int>(size));
    std::free(buffer);
    return bytes;
}

int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

// Our JPEG path must give what Qt's reader gives, in 32 bits, for colour and grey pictures.
TEST(PictureDecode, jpeg_decodesTo32BitsLikeQtsReader) {
    const QImage picture = testPicture(141, 101); // odd sizes: partial blocks and chroma rows
    const struct {
        const char* name;
        QImage source;
    } cases[] = {{"colour", picture}, {"grey", picture.convertToFormat(QImage::Format_Grayscale8)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = encoded(c.source, "JPG");
        const QImage ours = decodePicture(asBytes(jpeg));
        const QImage qt = QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        EXPECT_EQ(ours.size(), QSize(141, 101));
        EXPECT_LE(largestChannelDifference(ours, qt), 2);
        EXPECT_EQ(qAlpha(ours.pixel(140, 100)), 255);
    }
}

TEST(PictureDecode, otherFormats_goThroughQtIn32Bits) {
    QImage translucent(20, 10, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 128));
    const QImage png = decodePicture(asBytes(encoded(translucent, "PNG")));
    EXPECT_EQ(png.format(), QImage::Format_ARGB32);
    EXPECT_EQ(png.pixel(5, 5), qRgba(10, 20, 30, 128));

    const QImage cmyk = decodePicture(asBytes(cmykJpeg(16, 8)));
    ASSERT_FALSE(cmyk.isNull());
    EXPECT_EQ(cmyk.size(), QSize(16, 8));
    EXPECT_EQ(cmyk.format(), QImage::Format_RGB32);
}

TEST(PictureDecode, damagedOrHugeBytes_giveNullOrAWholeImageWithoutEnding) {
    const QByteArray jpeg = encoded(testPicture(64, 48), "JPG");
    QByteArray huge = jpeg;
    const int frame = huge.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    huge[frame + 5] = '\xFF'; // height 65535 x width 65535
    huge[frame + 6] = '\xFF';
    huge[frame + 7] = '\xFF';
    huge[frame + 8] = '\xFF';
    const QByteArray garbage = QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(200, '\x37');
    for (const QByteArray& bad : {huge, garbage, QByteArray("\xFF\xD8\xFF"), QByteArray()})
        EXPECT_TRUE(decodePicture(asBytes(bad)).isNull());

    // A cut file still shows what was there, as Qt's reader does.
    const QImage truncated = decodePicture(asBytes(jpeg.left(jpeg.size() / 2)));
    if (!truncated.isNull()) {
        EXPECT_EQ(truncated.size(), QSize(64, 48));
    }
}

class PictureBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_box.setFrameStyle(QFrame::Box | QFrame::Plain);
        m_box.setLineWidth(1);
        m_box.resize(202, 102);
    }

    QImage shown() { return m_box.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static QImage halves(QColor left, QColor right) {
        QImage image(140, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, 70, 100, left);
        painter.fillRect(70, 0, 70, 100, right);
        return image;
    }

    QApplication& m_application = zorvel::testing::guiApplication(); // before any widget
    PictureBox m_box;
};

// The scaled copy is made again whenever the picture or the size changes: never a stale page.
TEST_F(PictureBoxTest, stretchedPicture_followsNewPicturesAndSizes) {
    m_box.setPicture(halves(Qt::red, Qt::blue));
    EXPECT_EQ(QColor(shown().pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown().pixel(150, 50)), QColor(Qt::blue));

    m_box.setPicture(halves(Qt::green, Qt::yellow)); // same size as before
    EXPECT_EQ(QColor(shown().pixel(50, 50)), QColor(Qt::green));

    m_box.resize(402, 102);
    const QImage wide = shown();
    EXPECT_EQ(QColor(wide.pixel(150, 50)), QColor(Qt::green));
    EXPECT_EQ(QColor(wide.pixel(350, 50)), QColor(Qt::yellow));

    m_box.setPicture(QPixmap::fromImage(halves(Qt::blue, Qt::red)));
    EXPECT_EQ(QColor(shown().pixel(150, 50)), QColor(Qt::blue));
}

// A copy scaled elsewhere is shown as given when it fits the client area, and ignored when it does not.
TEST_F(PictureBoxTest, prescaledCopy_isUsedOnlyAtTheClientSize) {
    QImage marked(200, 100, QImage::Format_RGB32);
    marked.fill(Qt::magenta);
    m_box.setPicture(halves(Qt::red, Qt::blue), marked);
    EXPECT_EQ(QColor(shown().pixel(150, 50)), QColor(Qt::magenta));

    m_box.setPicture(halves(Qt::red, Qt::blue), marked.scaled(20, 10));
    EXPECT_EQ(QColor(shown().pixel(150, 50)), QColor(Qt::blue));
}
