// Image-list streams and the mark image group: hand-made streams in the layout the usual writer makes,
// our writer's streams read back, and damaged streams that must give empty pictures.

#include "common/image_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvel {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

void le16(Bytes& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void le32(Bytes& out, std::uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// The 28-byte stream header, field by field.
Bytes streamHeader(unsigned version, unsigned count, unsigned maxCount, unsigned cx, unsigned cy,
                   unsigned flags) {
    Bytes out;
    le16(out, 0x4C49);
    le16(out, version);
    le16(out, count);
    le16(out, maxCount);
    le16(out, 4); // grow
    le16(out, cx);
    le16(out, cy);
    le32(out, 0xFFFFFFFF);
    le16(out, flags);
    for (int i = 0; i < 4; ++i)
        le16(out, 0xFFFF);
    return out;
}

// A BMP as the usual writer stores it: the size field holds the pixel-data offset. storedRows are
// given bottom row first, each already padded to 4 bytes.
Bytes bitmap(int width, int height, int bitCount, const Bytes& palette,
             const std::vector<Bytes>& storedRows) {
    Bytes rows;
    for (const Bytes& row : storedRows)
        rows.insert(rows.end(), row.begin(), row.end());
    const auto offset = static_cast<std::uint32_t>(54 + palette.size());
    Bytes out = {'B', 'M'};
    le32(out, offset);
    le32(out, 0);
    le32(out, offset);
    le32(out, 40);
    le32(out, static_cast<std::uint32_t>(width));
    le32(out, static_cast<std::uint32_t>(height));
    le16(out, 1);
    le16(out, static_cast<unsigned>(bitCount));
    le32(out, 0);
    le32(out, static_cast<std::uint32_t>(rows.size()));
    for (int i = 0; i < 4; ++i)
        le32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes kMonoPalette = {0, 0, 0, 0, 255, 255, 255, 0};

// Two 4 x 4 images at 24 bpp with a mask, in a bitmap of 4 columns (16 x 4, room for 3 images).
// Image 0 is red with its left column transparent; image 1 has R 0x80, G = 16 y, B = 16 x and a
// transparent bottom-right pixel.
Bytes twoImages24WithMask() {
    std::vector<Bytes> colourRows;
    for (int y = 3; y >= 0; --y) { // bottom row first
        Bytes row(48, 0);
        for (int x = 1; x < 4; ++x)
            row[x * 3 + 2] = 0xFF;
        for (int x = 0; x < 4; ++x) {
            if (x == 3 && y == 3) continue; // masked: stored black
            unsigned char* p = row.data() + (4 + x) * 3;
            p[0] = static_cast<unsigned char>(16 * x);
            p[1] = static_cast<unsigned char>(16 * y);
            p[2] = 0x80;
        }
        colourRows.push_back(row);
    }
    const std::vector<Bytes> maskRows = {
        {0x81, 0, 0, 0}, // y = 3: image 0's column 0 and image 1's column 3 (bitmap column 7)
        {0x80, 0, 0, 0},
        {0x80, 0, 0, 0},
        {0x80, 0, 0, 0}, // y = 0
    };
    return concat({streamHeader(0x0101, 2, 3, 4, 4, 0x19), bitmap(16, 4, 24, {}, colourRows),
                   bitmap(16, 4, 1, kMonoPalette, maskRows)});
}

// Three 2 x 2 images at 8 bpp without a mask, version 0x0600, in 2 columns: image 2 lies in the second
// grid row, which is stored first. Colour table (256 entries): 1 = (10, 20, 30), 2 = red, 3 = blue.
Bytes threeImages8InTwoColumns() {
    Bytes palette(1024, 0);
    const unsigned char entries[3][4] = {{30, 20, 10, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        std::copy(entries[i], entries[i] + 4, palette.begin() + (i + 1) * 4);
    const std::vector<Bytes> rows = {
        {3, 3, 0, 0}, // y = 3
        {3, 3, 0, 0},
        {1, 3, 2, 2},
        {1, 1, 2, 2}, // y = 0
    };
    return concat({streamHeader(0x0600, 3, 4, 2, 2, 0x08), bitmap(4, 4, 8, palette, rows)});
}

// Two 2 x 1 images at 32 bpp with a mask (flags 0x21). Image 0 has alpha (half-transparent red, opaque
// green) and a mask bit over its green pixel; image 1 has alpha 0 everywhere, so its mask decides.
Bytes twoImages32WithAlpha() {
    const std::vector<Bytes> colourRows = {{
        0, 0, 255, 128, 0, 255, 0, 255, // image 0
        0, 0, 255, 0,   0, 255, 0, 0,   // image 1
        0, 0, 0,   0,   0, 0,   0, 0,   // cells 2 and 3 unused
        0, 0, 0,   0,   0, 0,   0, 0,
    }};
    const std::vector<Bytes> maskRows = {{0x50, 0, 0, 0}}; // bitmap columns 1 and 3
    return concat({streamHeader(0x0101, 2, 3, 2, 1, 0x21), bitmap(8, 1, 32, {}, colourRows),
                   bitmap(8, 1, 1, kMonoPalette, maskRows)});
}

std::vector<std::uint32_t> pixelsOf(const RgbaPicture& picture) {
    return picture.pixels;
}

TEST(ImageListRead, handMade24BppWithMask_givesEachImageOnWhite) {
    const Bytes stream = twoImages24WithMask();
    ASSERT_EQ(imageListCount(stream), 2);
    const RgbaPicture first = imageListPicture(stream, 0);
    ASSERT_EQ(first.width, 4);
    ASSERT_EQ(first.height, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(first.at(x, y), x == 0 ? kWhite : 0xFFFF0000u) << x << "," << y;
        }
    }
    const RgbaPicture second = imageListPicture(stream, 1);
    ASSERT_EQ(second.width, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t expected =
                x == 3 && y == 3 ? kWhite : 0xFF800000u | static_cast<std::uint32_t>(16 * y) << 8 | 16u * x;
            EXPECT_EQ(second.at(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(imageListPicture(stream, 2).isEmpty()) << "room for a third image, but no image 2";
    EXPECT_TRUE(imageListPicture(stream, -1).isEmpty());
}

TEST(ImageListRead, handMade8BppInTwoColumns_takesColoursFromTheTableAndRowsFromTheTop) {
    const Bytes stream = threeImages8InTwoColumns();
    const std::uint32_t dark = 0xFF0A141E;
    const std::uint32_t red = 0xFFFF0000;
    const std::uint32_t blue = 0xFF0000FF;
    EXPECT_EQ(pixelsOf(imageListPicture(stream, 0)), (std::vector<std::uint32_t>{dark, dark, dark, blue}));
    EXPECT_EQ(pixelsOf(imageListPicture(stream, 1)), (std::vector<std::uint32_t>{red, red, red, red}));
    EXPECT_EQ(pixelsOf(imageListPicture(stream, 2)), (std::vector<std::uint32_t>{blue, blue, blue, blue}));
    EXPECT_TRUE(imageListPicture(stream, 3).isEmpty());
}

TEST(ImageListRead, handMade32Bpp_alphaBlendsOntoWhiteElseTheMaskDecides) {
    const Bytes stream = twoImages32WithAlpha();
    // (255 a + 255 (255 - a)) / 255 for red; 255 (255 - 128) / 255 rounds to 127 for green and blue
    EXPECT_EQ(pixelsOf(imageListPicture(stream, 0)), (std::vector<std::uint32_t>{0xFFFF7F7F, 0xFF00FF00}));
    EXPECT_EQ(pixelsOf(imageListPicture(stream, 1)), (std::vector<std::uint32_t>{0xFFFF0000, kWhite}));
}

TEST(ImageListRead, everyTruncation_givesEmptyPicturesWithoutReadingPastTheEnd) {
    for (const Bytes& whole : {twoImages24WithMask(), threeImages8InTwoColumns(), twoImages32WithAlpha()}) {
        ASSERT_FALSE(imageListPicture(whole, 0).isEmpty());
        for (std::size_t size = 0; size < whole.size(); ++size) {
            // a copy of exactly that size, so that a read past it is caught by the sanitizers
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_TRUE(imageListPicture(cut, 0).isEmpty()) << size;
            EXPECT_EQ(imageListCount(cut), -1) << size;
        }
    }
}

TEST(ImageListRead, damagedOrOversizedFields_giveEmptyPictures) {
    struct Case {
        const char* label;
        std::function<void(Bytes&)> damage;
        int index;
    };
    auto set16 = [](Bytes& b, std::size_t at, unsigned v) {
        b[at] = static_cast<unsigned char>(v);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    auto set32 = [set16](Bytes& b, std::size_t at, std::uint32_t v) {
        set16(b, at, v & 0xFFFF);
        set16(b, at + 2, v >> 16);
    };
    constexpr std::size_t info = 28 + 14; // the colour bitmap's info header
    constexpr std::size_t maskInfo = 28 + 54 + 4 * 48 + 14;
    const Case cases[] = {
        {"magic", [&](Bytes& b) { set16(b, 0, 0x4C4A); }, 0},
        {"version 0x0102", [&](Bytes& b) { set16(b, 2, 0x0102); }, 0},
        {"huge count, image beyond the bitmap", [&](Bytes& b) { set16(b, 4, 0xFFFF); }, 5000},
        {"huge cx", [&](Bytes& b) { set16(b, 10, 0xFFFF); }, 0},
        {"huge cy", [&](Bytes& b) { set16(b, 12, 0xFFFF); }, 0},
        {"cx 0", [&](Bytes& b) { set16(b, 10, 0); }, 0},
        {"cx wider than the bitmap", [&](Bytes& b) { set16(b, 10, 17); }, 0},
        {"cy taller than the bitmap", [&](Bytes& b) { set16(b, 12, 5); }, 0},
        {"no BM", [&](Bytes& b) { b[28] = 'X'; }, 0},
        {"info header size huge", [&](Bytes& b) { set32(b, info, 0xFFFFFFF0); }, 0},
        {"info header size 12", [&](Bytes& b) { set32(b, info, 12); }, 0},
        {"bitmap width huge", [&](Bytes& b) { set32(b, info + 4, 0x7FFFFFFF); }, 0},
        {"bitmap height huge", [&](Bytes& b) { set32(b, info + 8, 0x7FFFFFFF); }, 0},
        {"bitmap stored top-down", [&](Bytes& b) { set32(b, info + 8, static_cast<std::uint32_t>(-4)); }, 0},
        {"bitmap height most negative", [&](Bytes& b) { set32(b, info + 8, 0x80000000); }, 0},
        {"bit count 7", [&](Bytes& b) { set16(b, info + 14, 7); }, 0},
        {"compressed", [&](Bytes& b) { set32(b, info + 16, 1); }, 0},
        {"mask at 8 bpp", [&](Bytes& b) { set16(b, maskInfo + 14, 8); }, 0},
        {"mask narrower than the images", [&](Bytes& b) { set32(b, maskInfo + 4, 8); }, 0},
        {"colour table past the end", [&](Bytes& b) { set16(b, info + 14, 8); }, 0},
    };
    for (const Case& c : cases) {
        Bytes stream = twoImages24WithMask();
        c.damage(stream);
        EXPECT_TRUE(imageListPicture(stream, c.index).isEmpty()) << c.label;
    }
}

TEST(MarkGroupRead, prefixAndSize_decideBeforeTheList) {
    const Bytes stream = twoImages24WithMask();
    const Bytes group = concat({{'M', 'I', 'T', 'L', 0xDE, 0xAD, 0xBE, 0xEF}, stream});
    EXPECT_EQ(markGroupPicture(group, MarkImage::WrongMark).pixels, imageListPicture(stream, 1).pixels)
        << "bytes 4 to 7 are not read";
    EXPECT_TRUE(markGroupPicture(group, MarkImage::NeutralMark).isEmpty()) << "a list without image 2";
    EXPECT_TRUE(markGroupPicture(Bytes(), MarkImage::RightMark).isEmpty()) << "missing file";
    EXPECT_TRUE(markGroupPicture(Bytes(group.begin(), group.begin() + 8), MarkImage::RightMark).isEmpty());
    Bytes other = group;
    other[3] = 'X';
    EXPECT_TRUE(markGroupPicture(other, MarkImage::RightMark).isEmpty()) << "no MITL";
    EXPECT_TRUE(markGroupPicture(stream, MarkImage::RightMark).isEmpty()) << "a bare stream";
}

RgbaPicture pattern(int width, int height, int seed) {
    RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint32_t>((x * 37 + y * 101 + seed * 59) & 0xFFFFFF);
            // every seventh pixel transparent, a few with alpha just at or below the threshold
            const std::uint32_t alpha = (x + y + seed) % 7 == 0 ? 0x7F : ((x + seed) % 5 == 0 ? 0x80 : 0xFF);
            picture.pixels.push_back(alpha << 24 | v);
        }
    }
    return picture;
}

std::uint32_t onWhite(std::uint32_t argb) {
    return (argb >> 24) < 128 ? kWhite : 0xFF000000u | (argb & 0xFFFFFF);
}

TEST(ImageListWrite, fiveImages_readBackPictureByPictureInTheUsualLayout) {
    std::vector<RgbaPicture> images;
    for (int k = 0; k < 5; ++k)
        images.push_back(pattern(5, 3, k));
    const Bytes stream = writeImageList(images);
    ASSERT_EQ(imageListCount(stream), 5);
    for (int k = 0; k < 5; ++k) {
        const RgbaPicture back = imageListPicture(stream, k);
        ASSERT_EQ(back.width, 5) << k;
        ASSERT_EQ(back.height, 3) << k;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t p : images[static_cast<std::size_t>(k)].pixels)
            expected.push_back(onWhite(p));
        EXPECT_EQ(back.pixels, expected) << k;
    }
    EXPECT_TRUE(imageListPicture(stream, 5).isEmpty());
    // Header: max count 6, flags 24 bpp + mask; bitmaps 20 x 6 (4 columns, 2 grid rows); the stream ends
    // right after the mask's rows.
    EXPECT_EQ(stream[6] | stream[7] << 8, 6);
    EXPECT_EQ(stream[18], 0x19);
    EXPECT_EQ(stream[28 + 18], 20);
    EXPECT_EQ(stream[28 + 22], 6);
    const std::size_t colourBytes = 60 * 6;
    const std::size_t maskBytes = 4 * 6;
    EXPECT_EQ(stream.size(), 28 + 54 + colourBytes + 62 + maskBytes);
}

TEST(ImageListWrite, unequalSizesOrNoImages_writeNothing) {
    EXPECT_TRUE(writeImageList({}).empty());
    EXPECT_TRUE(writeImageList({pattern(4, 4, 0), pattern(4, 5, 1)}).empty());
    EXPECT_TRUE(writeImageList({RgbaPicture{}}).empty());
    EXPECT_TRUE(writeImageList({pattern(kImageListMaxSide + 1, 1, 0)}).empty());
    EXPECT_TRUE(writeMarkGroup({}).empty());
}

TEST(MarkGroupWrite, threeMarks_readBackByMarkImage) {
    const std::vector<RgbaPicture> marks = {pattern(8, 9, 0), pattern(8, 9, 1), pattern(8, 9, 2)};
    const Bytes group = writeMarkGroup(marks);
    ASSERT_GT(group.size(), 8u);
    EXPECT_EQ(Bytes(group.begin(), group.begin() + 4), (Bytes{'M', 'I', 'T', 'L'}));
    for (MarkImage mark : {MarkImage::RightMark, MarkImage::WrongMark, MarkImage::NeutralMark}) {
        const RgbaPicture back = markGroupPicture(group, mark);
        ASSERT_EQ(back.width, 8);
        EXPECT_EQ(back.at(3, 4), onWhite(marks[static_cast<std::size_t>(mark)].at(3, 4)));
        EXPECT_EQ(back.pixels.size(), 72u);
    }
}

} // namespace
} // namespace zorvel
