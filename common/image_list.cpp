/*
 * Reads and writes image-list streams of the Windows common controls. parseImageList checks the
 * 28-byte header, then uses locateBitmap to find the colour BMP and, after its pixel data, the
 * optional mask BMP; the resulting BitmapViews are spans into the stream, and no pixels are
 * copied. imageListPicture cuts one cell from that grid and composes it onto white. writeImageList
 * goes the other way: it fills 24-bpp colour rows and 1-bpp mask rows bottom-up and puts them
 * after the headers. writeMarkGroup adds the 8-byte "MITL" prefix and markGroupPicture skips it.
 */
#include "common/image_list.h"

#include <algorithm>
#include <optional>

namespace zorvel {
namespace {

constexpr std::size_t kStreamHeaderSize = 28;
constexpr std::uint16_t kStreamMagic = 0x4C49; // "IL"
constexpr std::uint16_t kStreamVersion = 0x0101;
constexpr std::uint16_t kStreamVersion6 = 0x0600;
constexpr std::uint16_t kHasMask = 0x0001;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// "MITL" plus the four bytes that are not read.
constexpr std::size_t kMarkPrefixSize = 8;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Only the usual writer's column count is written; readers take columns from the bitmap width.
constexpr int kWriterColumns = 4;

// Little-endian; callers have already checked that the bytes exist (28 header bytes, or 54 bytes
// of BMP headers).
std::uint16_t u16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The unsigned value is reinterpreted so that a top-down height reads as negative and is refused.
std::int32_t i32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

// A BMP inside the stream, located and size-checked but not decoded.
struct BitmapView {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::span<const unsigned char> palette; // B, G, R, reserved per entry
    std::span<const unsigned char> rows;    // stride * height bytes, the bottom row first
    std::size_t stride = 0;
    std::size_t end = 0; // stream offset just after the pixel data

    // The pixel at (x, y), y counted from the top, as 0xAARRGGBB; alpha is the stored one at 32 bpp
    // and 0xFF otherwise. The caller keeps x and y inside the bitmap.
    std::uint32_t pixel(int x, int y) const {
        // Stored rows run bottom-up, so y is flipped: with height 10, y = 0 is stored row 9.
        const unsigned char* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        const auto ux = static_cast<std::size_t>(x);
        switch (bitCount) {
        case 1:
            // The leftmost pixel sits in the high bit: x = 10 is byte 1, shifted right by 5.
            return paletteColour((row[ux / 8] >> (7 - ux % 8)) & 1);
        case 4:
            return paletteColour(ux % 2 == 0 ? row[ux / 2] >> 4 : row[ux / 2] & 0x0F);
        case 8:
            return paletteColour(row[ux]);
        case 16: {
            // 5-5-5, the top bit unused; each channel widened so that 31 becomes 255
            const unsigned v = row[ux * 2] | row[ux * 2 + 1] << 8;
            // widen copies the top bits into the low ones: 31 gives 248 | 7 = 255, 16 gives 128 |
            // 4 = 132, and 0 stays 0.
            auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
            return kOpaque | widen((v >> 10) & 31) << 16 | widen((v >> 5) & 31) << 8 | widen(v & 31);
        }
        case 24: {
            const unsigned char* p = row + ux * 3;
            // BMP pixels are stored blue, green, red.
            return kOpaque | static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        }
        // Only 32 bpp reaches here, because locateBitmap admits only the six depths.
        default: {
            const unsigned char* p = row + ux * 4;
            return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
                   p[1] << 8 | p[0];
        }
        }
    }

    // Bit 1 of a 1-bpp bitmap, whatever its colour table says.
    bool bitSet(int x, int y) const {
        const unsigned char* row = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        // The colour table is ignored because the mask's meaning lies in the bit itself.
        return (row[static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
    }

  private:
    // An index beyond the table reads as black.
    std::uint32_t paletteColour(unsigned index) const {
        const std::size_t at = static_cast<std::size_t>(index) * 4;
        // For example, with two entries (8 bytes), index 5 gives at = 20 and reads as black.
        if (at + 4 > palette.size()) return kOpaque;
        return kOpaque | static_cast<std::uint32_t>(palette[at + 2]) << 16 | palette[at + 1] << 8 |
               palette[at];
    }
};

// The BMP file starting at offset at of the stream. Its pixel rows follow the colour table directly;
// the file header's size and offset fields are not trusted (the usual writer puts the pixel-data offset
// in the size field).
std::optional<BitmapView> locateBitmap(std::span<const unsigned char> stream, std::size_t at) {
    // at is compared first so the subtraction cannot wrap.
    if (at > stream.size() || stream.size() - at < kFileHeaderSize + kInfoHeaderSize) return std::nullopt;
    if (stream[at] != 'B' || stream[at + 1] != 'M') return std::nullopt;
    const std::size_t info = at + kFileHeaderSize;
    const std::uint32_t infoSize = u32(stream, info);
    const std::int32_t width = i32(stream, info + 4);
    const std::int32_t height = i32(stream, info + 8);
    const int bitCount = u16(stream, info + 14);
    const std::uint32_t compression = u32(stream, info + 16);
    const std::uint32_t coloursUsed = u32(stream, info + 32);
    // Rows stored top-down (a negative height) are not what the writer makes: refused with the rest.
    if (infoSize < kInfoHeaderSize || width <= 0 || height <= 0 || compression != 0) return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        return std::nullopt;
    }
    std::size_t paletteEntries = 0;
    if (bitCount <= 8) {
        const std::uint32_t full = 1u << bitCount;
        // A colour count of 0, or one no smaller than the full table, means the full table; 16
        // colours at 8 bpp give 16 entries, or 64 bytes.
        paletteEntries = coloursUsed != 0 && coloursUsed < full ? coloursUsed : full;
    }
    BitmapView view;
    view.width = width;
    view.height = height;
    view.bitCount = bitCount;
    // Rows are padded to 32 bits: width 10 at 24 bpp is 240 bits, so (240 + 31) / 32 * 4 = 32
    // bytes.
    view.stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
    // left counts the bytes from the info header onward; each part is checked against it before
    // being taken off.
    std::size_t left = stream.size() - info;
    if (infoSize > left) return std::nullopt;
    left -= infoSize;
    if (paletteEntries * 4 > left) return std::nullopt;
    left -= paletteEntries * 4;
    const std::size_t paletteAt = info + infoSize;
    const std::size_t rowsAt = paletteAt + paletteEntries * 4;
    // The division form cannot overflow as stride * height could; stride is never 0, since width
    // and bitCount are at least 1.
    if (static_cast<std::size_t>(height) > left / view.stride) return std::nullopt;
    const std::size_t rowBytes = view.stride * static_cast<std::size_t>(height);
    view.palette = stream.subspan(paletteAt, paletteEntries * 4);
    view.rows = stream.subspan(rowsAt, rowBytes);
    view.end = rowsAt + rowBytes;
    return view;
}

struct ImageListView {
    int count = 0;
    int cx = 0;
    int cy = 0;
    int columns = 0;
    BitmapView colour;
    std::optional<BitmapView> mask;
};

std::optional<ImageListView> parseImageList(std::span<const unsigned char> stream) {
    if (stream.size() < kStreamHeaderSize || u16(stream, 0) != kStreamMagic) return std::nullopt;
    const std::uint16_t version = u16(stream, 2);
    if (version != kStreamVersion && version != kStreamVersion6) return std::nullopt;
    ImageListView list;
    // Count sits at offset 4, cx at 10, cy at 12 and flags at 18; max count and grow are not read.
    list.count = u16(stream, 4);
    list.cx = u16(stream, 10);
    list.cy = u16(stream, 12);
    const std::uint16_t flags = u16(stream, 18);
    if (list.cx < 1 || list.cy < 1 || list.cx > kImageListMaxSide || list.cy > kImageListMaxSide) {
        return std::nullopt;
    }
    std::optional<BitmapView> colour = locateBitmap(stream, kStreamHeaderSize);
    if (!colour) return std::nullopt;
    list.colour = *colour;
    // A bitmap narrower than one cell gives 0 columns and is refused.
    list.columns = list.colour.width / list.cx;
    if (list.columns < 1) return std::nullopt;
    if (flags & kHasMask) {
        // The mask BMP begins right where the colour pixel data ends.
        list.mask = locateBitmap(stream, list.colour.end);
        if (!list.mask || list.mask->bitCount != 1 || list.mask->width != list.colour.width ||
            list.mask->height != list.colour.height) {
            return std::nullopt;
        }
    }
    return list;
}

// Straight alpha over white, rounded.
std::uint32_t blendOntoWhite(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // (c·a + 255·(255 − a) + 127) / 255 rounds: a = 0 gives white, a = 255 gives c, and c = 0 with
    // a = 128 gives 32512 / 255 = 127.
    auto channel = [a](std::uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return kOpaque | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
           channel(argb & 0xFF);
}

void put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// File header and 40-byte info header of a bottom-up BMP; the size field holds the pixel-data offset,
// as the usual writer has it.
void putBitmapHeaders(Bytes& out, int width, int height, int bitCount, std::size_t paletteEntries,
                      std::size_t imageBytes) {
    // 54 for the colour BMP, which has no table; 62 for the mask, with its two entries.
    const auto pixelOffset =
        static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitCount));
    put32(out, 0); // uncompressed
    // The image size field gives the byte count of the padded rows.
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
}

bool transparent(std::uint32_t argb) {
    return (argb >> 24) < 128;
}

} // namespace

int imageListCount(std::span<const unsigned char> stream) {
    const std::optional<ImageListView> list = parseImageList(stream);
    return list ? list->count : -1;
}

RgbaPicture imageListPicture(std::span<const unsigned char> stream, int index) {
    const std::optional<ImageListView> list = parseImageList(stream);
    if (!list || index < 0 || index >= list->count) return {};
    // For example, with 4 columns and cx 16, index 5 is at left 16 and top cy. left + cx never
    // exceeds the bitmap width, because the column is below width / cx.
    const int left = index % list->columns * list->cx;
    const long long top = static_cast<long long>(index / list->columns) * list->cy;
    // top is a long long so the product cannot overflow; the count field can claim more cells than
    // the bitmap holds, and those are refused.
    if (top + list->cy > list->colour.height) return {};
    const int y0 = static_cast<int>(top);
    RgbaPicture picture;
    picture.width = list->cx;
    picture.height = list->cy;
    picture.pixels.resize(static_cast<std::size_t>(list->cx) * static_cast<std::size_t>(list->cy));
    bool hasAlpha = false;
    // Alpha counts only when some pixel of this cell has nonzero alpha; if every alpha is 0, the
    // mask or plain colour is used instead. The loops stop at the first such pixel.
    if (list->colour.bitCount == 32) {
        for (int y = 0; y < list->cy && !hasAlpha; ++y) {
            for (int x = 0; x < list->cx && !hasAlpha; ++x) {
                hasAlpha = (list->colour.pixel(left + x, y0 + y) >> 24) != 0;
            }
        }
    }
    std::uint32_t* out = picture.pixels.data();
    for (int y = 0; y < list->cy; ++y) {
        for (int x = 0; x < list->cx; ++x) {
            const std::uint32_t colour = list->colour.pixel(left + x, y0 + y);
            // Blending ignores the mask, a set mask bit gives white, and otherwise the colour is
            // made opaque.
            if (hasAlpha) {
                *out++ = blendOntoWhite(colour);
            } else if (list->mask && list->mask->bitSet(left + x, y0 + y)) {
                *out++ = kWhite;
            } else {
                *out++ = kOpaque | (colour & 0xFFFFFF);
            }
        }
    }
    return picture;
}

RgbaPicture markGroupPicture(std::span<const unsigned char> file, MarkImage mark) {
    // More than 8 bytes are required so that some stream follows; parseImageList checks the rest.
    if (file.size() <= kMarkPrefixSize || file[0] != 'M' || file[1] != 'I' || file[2] != 'T' ||
        file[3] != 'L') {
        return {};
    }
    return imageListPicture(file.subspan(kMarkPrefixSize), static_cast<int>(mark));
}

Bytes writeImageList(const std::vector<RgbaPicture>& images) {
    // maxCount is count + 1 and must fit in 16 bits, so 65534 is the most.
    if (images.empty() || images.size() > 0xFFFE) return {};
    const int cx = images.front().width;
    const int cy = images.front().height;
    if (cx < 1 || cy < 1 || cx > kImageListMaxSide || cy > kImageListMaxSide) return {};
    for (const RgbaPicture& image : images) {
        if (image.width != cx || image.height != cy ||
            image.pixels.size() != static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy)) {
            return {};
        }
    }
    const std::size_t count = images.size();
    const std::size_t maxCount = count + 1;
    // Rows are rounded up: 4 images give maxCount 5 and 2 grid rows, while 3 images give 4 and 1
    // row.
    const std::size_t gridRows = (maxCount + kWriterColumns - 1) / kWriterColumns;
    const std::size_t height = gridRows * static_cast<std::size_t>(cy);
    // The height must fit the signed 32-bit BMP field.
    if (height > 0x7FFFFFFF) return {};
    const int width = kWriterColumns * cx;
    const std::size_t colourStride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;

    // Cells of unused images stay zero: black, opaque in the mask.
    std::vector<unsigned char> colourRows(colourStride * height, 0);
    std::vector<unsigned char> maskRows(maskStride * height, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t left = k % kWriterColumns * static_cast<std::size_t>(cx);
        const std::size_t top = k / kWriterColumns * static_cast<std::size_t>(cy);
        for (int y = 0; y < cy; ++y) {
            // Flipped as in pixel(), because the rows are written bottom-up.
            const std::size_t storedRow = height - 1 - (top + static_cast<std::size_t>(y));
            unsigned char* colourRow = colourRows.data() + storedRow * colourStride;
            unsigned char* maskRow = maskRows.data() + storedRow * maskStride;
            for (int x = 0; x < cx; ++x) {
                const std::uint32_t argb = images[k].at(x, y);
                const std::size_t column = left + static_cast<std::size_t>(x);
                if (transparent(argb)) {
                    // The bit is set most significant first, as bitSet reads it, and the colour
                    // bytes stay black.
                    maskRow[column / 8] |= static_cast<unsigned char>(0x80 >> (column % 8));
                    continue;
                }
                unsigned char* p = colourRow + column * 3;
                // Stored blue, green, red, as pixel() reads them.
                p[0] = static_cast<unsigned char>(argb & 0xFF);
                p[1] = static_cast<unsigned char>((argb >> 8) & 0xFF);
                p[2] = static_cast<unsigned char>((argb >> 16) & 0xFF);
            }
        }
    }

    Bytes out;
    out.reserve(kStreamHeaderSize + 2 * (kFileHeaderSize + kInfoHeaderSize) + 8 + colourRows.size() +
                maskRows.size());
    put16(out, kStreamMagic);
    put16(out, kStreamVersion);
    put16(out, static_cast<unsigned>(count));
    put16(out, static_cast<unsigned>(maxCount));
    put16(out, 4); // grow, a multiple of 4 as the usual writer rounds it
    put16(out, static_cast<unsigned>(cx));
    put16(out, static_cast<unsigned>(cy));
    put32(out, 0xFFFFFFFFu); // no background colour
    // The colour depth 24 sits in flags & 0xFE, alongside the mask bit.
    put16(out, 24 | kHasMask);
    for (int overlay = 0; overlay < 4; ++overlay) {
        put16(out, 0xFFFF);
    }
    // The colour BMP comes first, with no table, so the mask begins where its rows end, which is
    // where parseImageList looks for it.
    putBitmapHeaders(out, width, static_cast<int>(height), 24, 0, colourRows.size());
    out.insert(out.end(), colourRows.begin(), colourRows.end());
    putBitmapHeaders(out, width, static_cast<int>(height), 1, 2, maskRows.size());
    // Table entries are blue, green, red, reserved: index 0 is black and index 1 is white.
    for (std::uint32_t entry : {0x00000000u, 0x00FFFFFFu}) { // black, white
        put32(out, entry);
    }
    out.insert(out.end(), maskRows.begin(), maskRows.end());
    return out;
}

Bytes writeMarkGroup(const std::vector<RgbaPicture>& images) {
    Bytes stream = writeImageList(images);
    if (stream.empty()) return {};
    // Eight bytes, matching kMarkPrefixSize, which markGroupPicture skips.
    Bytes out = {'M', 'I', 'T', 'L', 0, 0, 0, 0};
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

} // namespace zorvel
