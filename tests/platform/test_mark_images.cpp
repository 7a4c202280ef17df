// The mark pictures as the picture boxes get them.

#include "platform/mark_images.h"

#include "test_gui_support.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

RgbaPicture filled(int width, int height, std::uint32_t argb) {
    // The product is taken in std::size_t, and every pixel gets the same ARGB value.
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb)};
}

TEST(MarkImages, pictureToImage_keepsEveryPixel) {
    RgbaPicture picture = filled(3, 2, 0xFF102030);
    // Pixels run row by row, so in a 3-wide picture index 4 is 1 * 3 + 1, the pixel (1, 1) read
    // back below.
    picture.pixels[4] = 0x80FFEEDD;
    const QImage image = toQImage(picture);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(image.pixel(1, 1), 0x80FFEEDDu);
    EXPECT_TRUE(toQImage(RgbaPicture{}).isNull());
}

TEST(MarkImages, groupFile_givesEachMarkAndNullForMissingOnes) {
    testing::guiApplication();
    // A group of two pictures, green then red; WrongMark gives the second, the red one.
    const Bytes group = writeMarkGroup({filled(4, 5, 0xFF00FF00), filled(4, 5, 0xFFFF0000)});
    const QPixmap wrong = markPixmap(group, MarkImage::WrongMark);
    ASSERT_EQ(wrong.size(), QSize(4, 5));
    EXPECT_EQ(wrong.toImage().pixel(2, 2), 0xFFFF0000u);
    // The group has only two images, so a mark that needs a third gives a null pixmap.
    EXPECT_TRUE(markPixmap(group, MarkImage::NeutralMark).isNull()) << "no image 2";
    // A short byte sequence that is not a whole group gives null too.
    EXPECT_TRUE(markPixmap(Bytes{'M', 'I', 'T', 'L', 0, 0, 0, 0, 1}, MarkImage::RightMark).isNull());
}

} // namespace
} // namespace zorvel
