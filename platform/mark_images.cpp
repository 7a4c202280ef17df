/*
 * Turns the mark image group's RGBA pictures into Qt images and pixmaps: markPixmap takes the
 * group's picture and passes it through toQImage, which copies it row by row into an ARGB32 image
 * of the same size.
 */
#include "platform/mark_images.h"

#include <cstring>

namespace zorvel {

QImage toQImage(const RgbaPicture& picture) {
    if (picture.isEmpty()) return {};
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    // A QImage that could not be allocated is null; that case gives the null image as well.
    if (image.isNull()) return {};
    // Format_ARGB32 holds each pixel as a native 0xAARRGGBB word, the picture's own layout.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t);
    for (int y = 0; y < picture.height; ++y) {
        // Row y of the picture starts y * width words into the flat pixel vector, and each copy
        // moves exactly width words into that row of the image.
        std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    rowBytes);
    }
    return image;
}

QPixmap markPixmap(std::span<const unsigned char> markImageGroup, MarkImage mark) {
    const QImage image = toQImage(markGroupPicture(markImageGroup, mark));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace zorvel
