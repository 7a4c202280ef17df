/*
 * Encodes images and archives and writes them through libjpeg, libpng, giflib and minizip, with
 * each library's objects held by owners that release them on every return path. libjpeg and libpng
 * report errors by longjmp, so each gets a small function that holds only the setjmp and plain
 * pointers, called from an owner whose destructor frees the library state after a false return.
 * GIF output first builds an adaptive palette from the whole image, then maps every pixel through
 * it row by row. Failure comes back as an empty vector or false.
 */
#include "writers.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zip.h>

namespace zorvel::content {
namespace {

// manager must be the first member: libjpeg passes the address of manager back through info->err,
// and jpegErrorExit casts that address to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back into
// compressJpeg.
extern "C" void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

// Holds the setjmp and nothing with a destructor: libjpeg longjmps back here on any error.
bool compressJpeg(jpeg_compress_struct* cinfo, JpegError* error, const RgbImage* image, int quality,
                  unsigned char** buffer, unsigned long* size) {
    // A later error longjmps here with 1 and the function returns false; whatever jpeg_mem_dest
    // allocated stays in *buffer for the owner to free.
    if (setjmp(error->jump) != 0) {
        return false;
    }
    // With *buffer null, libjpeg allocates the output itself, grows it as needed, and stores the
    // final pointer and size through buffer and size.
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = static_cast<JDIMENSION>(image->width);
    cinfo->image_height = static_cast<JDIMENSION>(image->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults come after the colour space is set, because jpeg_set_defaults chooses its
    // settings from in_color_space.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    cinfo->optimize_coding = TRUE;
    // full-resolution colour: the unit colours of headings and borders stay crisp next to the paper
    cinfo->comp_info[0].h_samp_factor = 1;
    cinfo->comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(cinfo, TRUE);
    // Rows are fed one at a time from the packed RGB buffer, width * 3 bytes apart; the const_cast
    // only meets libjpeg's non-const row type.
    while (cinfo->next_scanline < cinfo->image_height) {
        auto* row = const_cast<JSAMPLE*>(image->pixels.data() +
                                         static_cast<std::size_t>(cinfo->next_scanline) * image->width * 3);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// Owns the libjpeg state and the output buffer, so both are freed whether run succeeds or an error
// jump makes it fail. encodeJpeg uses one compressor per image.
class JpegCompressor {
  public:
    JpegCompressor() {
        m_info.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = jpegErrorExit;
        jpeg_create_compress(&m_info);
    }
    ~JpegCompressor() {
        jpeg_destroy_compress(&m_info);
        // free, because libjpeg's memory destination allocates with malloc; m_buffer is null when
        // nothing was allocated.
        std::free(m_buffer);
    }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    std::vector<std::uint8_t> run(const RgbImage& image, int quality) {
        if (!compressJpeg(&m_info, &m_error, &image, quality, &m_buffer, &m_size)) {
            return {};
        }
        // Copies the m_size bytes out; the buffer itself is freed with the compressor.
        return {m_buffer, m_buffer + m_size};
    }

  private:
    jpeg_compress_struct m_info{};
    JpegError m_error{};
    unsigned char* m_buffer = nullptr;
    unsigned long m_size = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Either pointer stays null when libpng could not create its struct, and the destructor passes
// null for each one that is missing.
class PngWriter {
  public:
    PngWriter() {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
    }
    ~PngWriter() { png_destroy_write_struct(m_png ? &m_png : nullptr, m_info ? &m_info : nullptr); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

  private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// libpng longjmps to png_jmpbuf on an error, so this function holds nothing with a destructor; the
// file and the structs are released by the caller's owners. rows must hold one pointer per image
// row.
bool encodePng(png_structp png, png_infop info, std::FILE* file, const RgbaImage* image,
               std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// An adaptive palette: the 253 most frequent colours (at 5 bits per channel), one off-white for the
// almost-white pixels and exact white, which only exactly white pixels use.
class GifPalette {
  public:
    static constexpr int kWhite = 255;
    static constexpr int kOffWhite = 254;

    // Counts the non-white pixels per bin and sums their channels, then gives the most frequent
    // bins the lowest indices, each coloured with the average of its pixels. stable_sort keeps
    // bins with equal counts in ascending bin order, so the palette depends on the image alone.
    // Entries left unused stay black.
    explicit GifPalette(const RgbImage& image) {
        std::vector<long> counts(kBins, 0);
        std::vector<long long> sums(kBins * 3, 0);
        forEachPixel(image, [&](const std::uint8_t* p) {
            if (isWhite(p)) {
                return;
            }
            const int bin = binOf(p);
            ++counts[static_cast<std::size_t>(bin)];
            for (int c = 0; c < 3; ++c) {
                sums[static_cast<std::size_t>(bin * 3 + c)] += p[c];
            }
        });
        std::vector<int> order(kBins);
        for (int i = 0; i < kBins; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
        });
        for (int i = 0; i < 256; ++i) {
            m_colours[i] = {0, 0, 0};
        }
        // Stops at the first empty bin or at kOffWhite, so m_used counts the filled entries below
        // index 254.
        for (int i = 0;
             i < kOffWhite && counts[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] > 0; ++i) {
            const auto bin = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
            const long n = counts[bin];
            m_colours[i] = {static_cast<GifByteType>(sums[bin * 3] / n),
                            static_cast<GifByteType>(sums[bin * 3 + 1] / n),
                            static_cast<GifByteType>(sums[bin * 3 + 2] / n)};
            m_used = i + 1;
        }
        m_colours[kOffWhite] = {250, 250, 250};
        m_colours[kWhite] = {255, 255, 255};
        m_cache.assign(kBins, -1);
    }

    // Exact white always maps to kWhite. Any other pixel gets the entry nearest to the first pixel
    // seen in its bin, off-white included, and that choice is cached per bin, so every later pixel
    // in the bin gets the same index. Off-white starts as best, so it wins ties.
    int index(const std::uint8_t* p) {
        if (isWhite(p)) {
            return kWhite;
        }
        const auto bin = static_cast<std::size_t>(binOf(p));
        if (m_cache[bin] < 0) {
            int best = kOffWhite;
            long bestDistance = distance(p, kOffWhite);
            for (int i = 0; i < m_used; ++i) {
                const long d = distance(p, i);
                if (d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            }
            m_cache[bin] = best;
        }
        return m_cache[bin];
    }

    GifColorType* colours() { return m_colours; }

    template <typename F> static void forEachPixel(const RgbImage& image, F f) {
        const std::uint8_t* p = image.pixels.data();
        for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
            f(p + i);
        }
    }

  private:
    static constexpr int kBins = 32 * 32 * 32;
    static bool isWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }
    // The top five bits of red, green and blue, red highest: (255, 128, 0) gives 31 << 10 | 16 <<
    // 5 = 32256.
    static int binOf(const std::uint8_t* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }
    // Squared distance in RGB, which is enough for comparing candidates.
    long distance(const std::uint8_t* p, int i) const {
        const long dr = p[0] - m_colours[i].Red, dg = p[1] - m_colours[i].Green,
                   db = p[2] - m_colours[i].Blue;
        return dr * dr + dg * dg + db * db;
    }

    GifColorType m_colours[256]{};
    int m_used = 0;
    std::vector<int> m_cache;
};

} // namespace

std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality) {
    JpegCompressor compressor;
    return compressor.run(image, quality);
}

// The row pointers point straight into image.pixels, width * 4 bytes apart, so nothing is copied.
// The file and the PNG structs are closed by their owners on every return.
bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    FileHandle out(std::fopen(file.c_str(), "wb"));
    PngWriter writer;
    if (!out || !writer.png() || !writer.info()) {
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    return encodePng(writer.png(), writer.info(), out.get(), &image, &rows);
}

bool writeGif(const std::filesystem::path& file, const RgbImage& image) {
    GifPalette palette(image);
    int error = 0;
    // false for the existence test means an existing file is overwritten.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(file.c_str(), false, &error));
    if (!gif) {
        return false;
    }
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, palette.colours()),
                                                                     &GifFreeMapObject);
    if (!map) {
        return false;
    }
    // true selects the GIF89a signature.
    EGifSetGifVersion(gif.get(), true);
    // 8 bits of colour resolution with the 256-entry global map and exact white as the background
    // index; the image covers the whole screen, is not interlaced, and has no local map.
    if (EGifPutScreenDesc(gif.get(), image.width, image.height, 8, GifPalette::kWhite, map.get()) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR) {
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3;
        for (int x = 0; x < image.width; ++x, p += 3) {
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(palette.index(p));
        }
        if (EGifPutLine(gif.get(), line.data(), image.width) == GIF_ERROR) {
            return false;
        }
    }
    // Released before closing so that GifCloser does not close the file a second time; the result
    // of EGifCloseFile tells whether the final data reached the file.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) != GIF_OK) {
        return false;
    }
    // giflib creates its files readable by the owner only
    std::error_code ignored;
    // A failure to change permissions is ignored, because the image is already complete.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ignored);
    return true;
}

// If the file cannot be opened the stream is already failed, so the write does nothing and false
// comes back; trunc replaces any earlier contents.
bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Each entry is deflated at the default level. ZipCloser closes the archive on every early return,
// and the final close is done by hand so that its result can be returned.
bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    struct ZipCloser {
        void operator()(void* zip) const { zipClose(zip, nullptr); }
    };
    std::unique_ptr<void, ZipCloser> zip(zipOpen64(file.c_str(), APPEND_STATUS_CREATE));
    if (!zip) {
        return false;
    }
    // Every entry shares this one fixed timestamp, so the stored times do not depend on when the
    // generator runs.
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mon = 8; // September, 0-based
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_hour = 8;
    for (const ZipEntry& entry : entries) {
        // The last argument turns on Zip64 for an entry whose size reaches 0xffffffff bytes.
        if (zipOpenNewFileInZip64(zip.get(), entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                  entry.data->size() >= 0xffffffffu) != ZIP_OK) {
            return false;
        }
        if (zipWriteInFileInZip(zip.get(), entry.data->data(), static_cast<unsigned>(entry.data->size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip.get()) != ZIP_OK) {
            return false;
        }
    }
    void* raw = zip.release();
    return zipClose(raw, nullptr) == ZIP_OK;
}

} // namespace zorvel::content
