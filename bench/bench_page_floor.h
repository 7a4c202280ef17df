#pragma once
// The floor that showing a page is measured against, for the benchmarks of the page picture: libjpeg-turbo
// decoding the JPEG at full size, default settings, then Qt's smooth scale to the page box's client area.
// And a photo-like spread of about 400 KB to measure it on.

#include "bench/bench_archive.h"
#include "common/files.h"

#include <QImage>
#include <QSize>

#include <jpeglib.h>

namespace zorvel::bench {

inline const QSize kPageClientSize{990, 671};

// The floor's decode, to plain RGB rows or to 32-bit rows.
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

// A photo-like spread of about 400 KB: the noise is raised until the JPEG is that large.
inline Bytes photoLikePage() {
    constexpr std::size_t kPhotoPageBytes = 400 * 1024;
    int noise = 1;
    Bytes jpeg = encodeNoisyJpeg(7, noise);
    while (jpeg.size() < kPhotoPageBytes && noise < 120)
        jpeg = encodeNoisyJpeg(7, ++noise);
    return jpeg;
}

} // namespace zorvel::bench
