#include "platform/picture_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace zorvel {

namespace {

constexpr unsigned kMaxSide = 16384;
// Fewer rows than this per band are not worth a thread.
constexpr unsigned kMinBandRows = 128;

// libjpeg's default error handler prints and ends the program; ours jumps back to the setjmp of the
// function that called into libjpeg. Those functions hold no C++ objects, so nothing is skipped.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr) {}

// Owns one decompressor from before its creation to its end, whatever path the decode takes. libjpeg
// destroys a decompressor that was never created, or a second time, as a no-op (its memory manager is
// still null), so the owner destroys it unconditionally. The setjmp functions below reach it through a
// pointer: the owner lives in their callers' frames, never in a frame that a longjmp leaves.
class JpegDecoder {
  public:
    JpegDecoder() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onJpegError;
        errors.manager.output_message = onJpegMessage;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&info); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    jpeg_decompress_struct info{};
    JpegErrors errors{};
};

// Reads the header and starts decompression to 32-bit pixels.
bool startJpeg(JpegDecoder* decoder, const unsigned char* data, unsigned long size) {
    if (setjmp(decoder->errors.jump)) return false;
    jpeg_create_decompress(&decoder->info);
    jpeg_mem_src(&decoder->info, data, size);
    jpeg_read_header(&decoder->info, TRUE);
    // Byte order of QImage::Format_RGB32 on a little-endian machine; the alpha byte is 0xFF.
    decoder->info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&decoder->info);
    return decoder->info.output_components == 4 && decoder->info.output_width <= kMaxSide &&
           decoder->info.output_height <= kMaxSide;
}

// Decodes rows first to last - 1 into pixels (rows of stride bytes; row r at pixels + r * stride). The rows
// before first are skipped: still entropy-decoded, but neither transformed nor converted, and the rows
// decoded are the same as a decode from the top gives.
bool decodeJpegRows(JpegDecoder* decoder, unsigned char* pixels, long stride, unsigned first, unsigned last) {
    if (setjmp(decoder->errors.jump)) return false;
    if (first > 0) jpeg_skip_scanlines(&decoder->info, first);
    while (decoder->info.output_scanline < last) {
        JSAMPROW row = pixels + static_cast<long>(decoder->info.output_scanline) * stride;
        jpeg_read_scanlines(&decoder->info, &row, 1);
    }
    if (last == decoder->info.output_height) jpeg_finish_decompress(&decoder->info);
    return true;
}

bool looksLikeJpeg(std::span<const unsigned char> bytes) {
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// One band of rows [first, last) on a decoder of its own.
bool decodeJpegBand(std::span<const unsigned char> bytes, unsigned char* pixels, long stride, unsigned first,
                    unsigned last) {
    JpegDecoder decoder;
    if (!startJpeg(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()))) return false;
    return decodeJpegRows(&decoder, pixels, stride, first, last);
}

QImage decodeJpeg(std::span<const unsigned char> bytes, int threads) {
    JpegDecoder decoder;
    if (!startJpeg(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()))) return {};
    const unsigned height = decoder.info.output_height;
    QImage image(static_cast<int>(decoder.info.output_width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    unsigned char* pixels = image.bits();
    const long stride = static_cast<long>(image.bytesPerLine());
    // A progressive JPEG is decoded whole before its first row comes out: bands would gain nothing.
    unsigned bands = decoder.info.progressive_mode ? 1U : static_cast<unsigned>(std::max(threads, 1));
    bands = std::min(bands, std::max(height / kMinBandRows, 1U));
    // Band 0 on this thread, the others on threads of their own; each writes only its own rows.
    std::vector<char> done(bands, 0);
    std::vector<std::thread> helpers;
    for (unsigned band = 1; band < bands; ++band) {
        const unsigned first = height * band / bands;
        const unsigned last = height * (band + 1) / bands;
        helpers.emplace_back([bytes, pixels, stride, first, last, ok = &done[band]] {
            *ok = decodeJpegBand(bytes, pixels, stride, first, last);
        });
    }
    done[0] = decodeJpegRows(&decoder, pixels, stride, 0, height / bands);
    for (std::thread& helper : helpers)
        helper.join();
    if (std::find(done.begin(), done.end(), 0) != done.end()) return {};
    return image;
}

QImage decodeWithQt(std::span<const unsigned char> bytes) {
    QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    if (image.isNull() || image.width() > static_cast<int>(kMaxSide) ||
        image.height() > static_cast<int>(kMaxSide))
        return {};
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QImage decodePicture(std::span<const unsigned char> bytes, int threads) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
    if (looksLikeJpeg(bytes)) {
        QImage image = decodeJpeg(bytes, threads);
        if (!image.isNull()) return image;
    }
    return decodeWithQt(bytes);
}

QImage pagePicture(std::span<const unsigned char> bytes, QSize clientSize) {
    return scalePicture(decodePicture(bytes, kPageDecodeThreads), clientSize);
}

QImage scalePicture(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return {};
    if (picture.size() == size) return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zorvel
