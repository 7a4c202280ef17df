#pragma once
// Image lists in the stream format of the Windows common controls, and the mark image group file that
// carries one ("MITL", four bytes nobody reads, then the stream).
//
// Stream layout (all numbers little-endian):
//   28-byte header: magic "IL" (0x4C49), version 0x0101 (0x0600 accepted), image count, max count,
//   grow, cx, cy (16 bits each), background COLORREF (32 bits), flags (16 bits: 0x0001 has a mask,
//   flags & 0xFE the colour depth), four 16-bit overlay indexes;
//   the images as one BMP file: 14-byte file header, 40-byte (or longer) info header, a colour table for
//   8 bpp and less, rows bottom-up and padded to 4 bytes. The images lie in a grid of bitmap width / cx
//   columns; image k is at column k mod columns, row k / columns counted from the top;
//   with the mask flag, a 1-bpp BMP of the same layout, where a 1 bit is transparent.
//
// Every size in the bytes is checked against what is there: a damaged stream gives empty pictures.

#include "common/files.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zorvel {

// Pixels are 0xAARRGGBB, rows from the top, no padding. Empty (0 x 0) when there is no picture.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool isEmpty() const { return pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pictures of the mark image group, by index.
enum class MarkImage : int { RightMark = 0, WrongMark = 1, NeutralMark = 2 };

// Images larger than this on either side are refused by the reader and the writer.
inline constexpr int kImageListMaxSide = 4096;

// The number of images of the stream, or -1 when its header or bitmaps cannot be read.
int imageListCount(std::span<const unsigned char> stream);

// Image index (0-based) of the stream drawn with its mask onto white, as an opaque cx x cy picture.
// 32-bpp images whose alpha is not all 0 are blended onto white by their (straight) alpha instead.
// Empty when the stream cannot be read or has no image index.
RgbaPicture imageListPicture(std::span<const unsigned char> stream, int index);

// Picture index of a mark image group file: "MITL", 4 bytes not read, then an image-list stream.
// Empty for a file of 8 bytes or less, one that does not begin with "MITL", or as imageListPicture.
RgbaPicture markGroupPicture(std::span<const unsigned char> file, MarkImage mark);

// A stream of the images at 24 bpp with a mask, laid out as the usual writer does: 4 columns, room for
// one more image than given, version 0x0101, no background colour, no overlays. A pixel whose alpha is
// below 128 is transparent (stored black under a set mask bit); the others keep their colour. All
// images must have the same size, 1 to kImageListMaxSide on each side; otherwise (or without images,
// or with more than 65534) the result is empty.
Bytes writeImageList(const std::vector<RgbaPicture>& images);

// "MITL", four zero bytes, then writeImageList(images); empty when that is empty.
Bytes writeMarkGroup(const std::vector<RgbaPicture>& images);

} // namespace zorvel
