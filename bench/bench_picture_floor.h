#pragma once
// The floor a page picture is measured against: libjpeg-turbo decoding the JPEG at full size, default
// settings, plus Qt's smooth scale to the page box's client area (990 x 671).

#include "common/files.h"

#include <QImage>
#include <QSize>

#include <jpeglib.h>

namespace zorvel::bench {

inline const QSize kPageClientSize{990, 671};

// libjpeg-turbo at full size: plain RGB rows (Qt's scale then converts them to 32 bits first) or
// 32-bit rows.
inline QImage decodeFloor(const Bytes& jpeg, bool to32Bits) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = to32Bits ? JCS_EXT_BGRA : JCS_RGB;
    jpeg_start_decompress(&info);
    QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 to32Bits ? QImage::Format_RGB32 : QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

// The floor's whole work: the 32-bit decode and the smooth scale.
inline QImage floorPicture(const Bytes& jpeg) {
    return decodeFloor(jpeg, true).scaled(kPageClientSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zorvel::bench
