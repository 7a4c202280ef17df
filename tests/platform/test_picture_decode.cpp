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

// How libjpeg lays a test JPEG out.
enum class Layout { Colour420, Colour444, Grey, Progressive, Cmyk };

// picture written by libjpeg in that layout. Cmyk writes four components of no ink at all (white in
// Adobe's inverted CMYK), which libjpeg-turbo cannot turn into RGB; picture gives only the size then.
QByteArray libjpegFile(const QImage& picture, Layout layout) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    const bool cmyk = layout == Layout::Cmyk;
    info.input_components = cmyk ? 4 : 3;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (layout == Layout::Grey) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (layout == Layout::Colour444) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (layout == Layout::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> noInk(static_cast<std::size_t>(picture.width()) * 4, 0);
    for (std::size_t x = 3; x < noInk.size(); x += 4)
        noInk[x] = 255;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            cmyk ? noInk.data()
                 : const_cast<unsigned char*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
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

    const QImage cmyk =
        decodePicture(asBytes(libjpegFile(QImage(16, 8, QImage::Format_RGB32), Layout::Cmyk)));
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

// Decoding in bands on several threads gives the very pixels of a decode from top to bottom, for every
// layout; a progressive JPEG and a picture too short for bands are decoded whole.
TEST(PictureDecode, bandsOnSeveralThreads_giveTheSamePixelsAsOneDecode) {
    const QImage tall = testPicture(301, 517); // odd sizes: bands meet inside chroma rows and blocks
    const struct {
        const char* name;
        QByteArray jpeg;
    } cases[] = {
        {"colour 4:2:0", libjpegFile(tall, Layout::Colour420)},
        {"colour 4:4:4", libjpegFile(tall, Layout::Colour444)},
        {"grey", libjpegFile(tall, Layout::Grey)},
        {"progressive", libjpegFile(tall, Layout::Progressive)},
        {"too short for bands", libjpegFile(testPicture(301, 130), Layout::Colour420)},
        {"cut in the middle", libjpegFile(tall, Layout::Colour420).left(9000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = decodePicture(asBytes(c.jpeg));
        ASSERT_FALSE(whole.isNull());
        for (const int threads : {2, 3, 8}) {
            const QImage banded = decodePicture(asBytes(c.jpeg), threads);
            EXPECT_EQ(banded, whole) << threads << " threads";
        }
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

// An opaque picture stretched over the whole box lets the box paint alone, without what lies beneath
// it; a picture with transparency, one drawn at its own size, or none, does not.
TEST_F(PictureBoxTest, opaqueStretchedPicture_isPaintedWithoutWhatLiesBeneath) {
    EXPECT_FALSE(m_box.testAttribute(Qt::WA_OpaquePaintEvent));
    m_box.setPicture(halves(Qt::red, Qt::blue));
    EXPECT_TRUE(m_box.testAttribute(Qt::WA_OpaquePaintEvent));

    QImage translucent(20, 10, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 128));
    m_box.setPicture(translucent);
    EXPECT_FALSE(m_box.testAttribute(Qt::WA_OpaquePaintEvent));

    m_box.setPicture(halves(Qt::red, Qt::blue));
    m_box.setStretch(false);
    EXPECT_FALSE(m_box.testAttribute(Qt::WA_OpaquePaintEvent));
    m_box.setStretch(true);
    m_box.setPicture(QPixmap());
    EXPECT_FALSE(m_box.testAttribute(Qt::WA_OpaquePaintEvent));
}
