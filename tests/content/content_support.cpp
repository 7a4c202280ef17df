/*
 * Decoders and readers for the content tests. JPEG bytes and GIF files become 8-bit RGB Picture
 * buffers, and MP3 bytes become first-channel samples with their rate. The content database is
 * opened read-only and probed, and an in-memory ZIP is expanded into named entries. Each reader
 * shows failure as an empty result: a zero-size Picture, a rate-0 sound, nullopt or an empty
 * vector. Library handles are released through unique_ptr deleters, except libjpeg, whose errors
 * long-jump back into decompress, so decodeJpeg creates and destroys the decompressor around that
 * one call.
 */
#include "content_support.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
#include <lame/lame.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>
#include <unzip.h>

namespace zorvel::content_test {
namespace {

// manager is the first member and the one libjpeg is given as info->err, so onJpegError can cast
// that pointer back to the whole JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

// Replaces libjpeg's default error_exit, which ends the process; jumping back to the setjmp in
// decompress turns any decode error into a false return instead.
extern "C" void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// The setjmp lives here, with no C++ object that would need unwinding.
bool decompress(jpeg_decompress_struct* info, JpegError* error, const std::vector<std::uint8_t>* bytes,
                Picture* out) {
    // setjmp returns 0 on the first pass; a libjpeg error long-jumps back here with 1, abandoning
    // the partly filled Picture, which decodeJpeg then discards.
    if (setjmp(error->jump) != 0) {
        return false;
    }
    // libjpeg reads straight from the caller's vector, so the bytes must stay alive until
    // decompression ends.
    jpeg_mem_src(info, bytes->data(), static_cast<unsigned long>(bytes->size()));
    jpeg_read_header(info, TRUE);
    // Asks libjpeg to convert the stored colour space to 3-byte RGB, which the buffer size and row
    // arithmetic below assume.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    out->width = static_cast<int>(info->output_width);
    out->height = static_cast<int>(info->output_height);
    // Sized once from the output dimensions: a 4 x 2 image gets 24 bytes, and each scanline is
    // written straight into its own slice.
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    while (info->output_scanline < info->output_height) {
        // Row y starts at byte y * width * 3; with width 1404, row 10 starts at byte 42120.
        JSAMPROW row = out->rgb.data() + static_cast<std::size_t>(info->output_scanline) * out->width * 3;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// Deleter that releases the LAME decoder with hip_decode_exit on every return from decodeMp3.
struct HipCloser {
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

// Deleter that closes the minizip handle when readArchive's inner scope ends, also after a failed
// entry breaks the loop.
struct UnzipCloser {
    void operator()(void* file) const { unzClose(file); }
};

} // namespace

Picture decodeJpeg(const std::vector<std::uint8_t>& bytes) {
    // Empty input returns an empty Picture before libjpeg ever sees it.
    if (bytes.empty()) {
        return {};
    }
    jpeg_decompress_struct info{};
    JpegError error;
    // info.err must be set before jpeg_create_decompress, which can already report errors through
    // it; only error_exit is overridden, so warnings keep their standard handling.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    jpeg_create_decompress(&info);
    Picture picture;
    const bool ok = decompress(&info, &error, &bytes, &picture);
    // Destroyed on both the success and the failure path; it sits outside decompress so that the
    // long jump never skips it.
    jpeg_destroy_decompress(&info);
    return ok ? picture : Picture{};
}

Picture decodeGif(const std::filesystem::path& file) {
    int error = 0;
    // On failure, error holds the giflib code and there is no handle, so nothing needs closing.
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif) {
        return {};
    }
    // From here on, every return closes the GIF; DGifCloseFile's own error code is ignored.
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> owner(gif, [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    // Reads every image into memory; a file with no image, or with no global colour map, is
    // rejected.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1 || !gif->SColorMap) {
        return {};
    }
    const SavedImage& image = gif->SavedImages[0];
    Picture picture;
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    // Only a first frame that covers the whole logical screen is accepted, so RasterBits holds
    // width * height indices, one per pixel in row order.
    if (image.ImageDesc.Width != picture.width || image.ImageDesc.Height != picture.height) {
        return {};
    }
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(picture.width) * picture.height; ++i) {
        // Each raster byte indexes the global colour map; pixel i lands at rgb[3i], rgb[3i + 1]
        // and rgb[3i + 2].
        const GifColorType c = gif->SColorMap->Colors[image.RasterBits[i]];
        picture.rgb[i * 3] = c.Red;
        picture.rgb[i * 3 + 1] = c.Green;
        picture.rgb[i * 3 + 2] = c.Blue;
    }
    return picture;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file yields an empty vector, because the stream iterators then
    // compare equal at once.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedSound decodeMp3(std::vector<std::uint8_t> bytes) {
    // hip_decode_init may return null; the sound then stays at rate 0 with no samples.
    std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
    DecodedSound sound;
    if (!hip) {
        return sound;
    }
    // Output buffers of 65536 samples per channel, reused by every call; each call returns the
    // count it wrote per channel.
    std::vector<short> left(1 << 16), right(1 << 16);
    // Feeds 1024-byte pieces: a 2500-byte file goes in as 1024, 1024 and 452 bytes.
    for (std::size_t at = 0; at < bytes.size(); at += 1024) {
        const std::size_t size = std::min<std::size_t>(1024, bytes.size() - at);
        mp3data_struct header{};
        // after a piece, empty calls take the frames still buffered
        for (int n =
                 hip_decode1_headers(hip.get(), bytes.data() + at, size, left.data(), right.data(), &header);
             n > 0;
             n = hip_decode1_headers(hip.get(), bytes.data() + at, 0, left.data(), right.data(), &header)) {
            // Only the left channel is appended, n samples of it.
            sound.samples.insert(sound.samples.end(), left.begin(), left.begin() + n);
            if (header.header_parsed) {
                // The rate comes from any call that parsed a header; it stays 0 if no frame was
                // ever recognised.
                sound.sampleRate = header.samplerate;
            }
        }
    }
    // Samples without a parsed header have no rate, so they are dropped and a rate-0 result is
    // always empty.
    if (sound.sampleRate == 0) {
        sound.samples.clear();
    }
    return sound;
}

std::optional<Database> openContent(std::optional<std::string> key) {
    sqlite3* raw = nullptr;
    const std::string file = runPath("dlls/data.mdb").string();
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Database takes ownership even when opening fails, because sqlite3_open_v2 can still hand
    // back a handle that must be closed, and closing null does nothing.
    Database db(raw, sqlite3_close);
    if (opened != SQLITE_OK) {
        return std::nullopt;
    }
    // Without a key the file is read as it is; a wrong key is not detected by sqlite3_key but only
    // at the first read below.
    if (key && sqlite3_key(db.get(), key->data(), static_cast<int>(key->size())) != SQLITE_OK) {
        return std::nullopt;
    }
    // Reading sqlite_master forces the first page to be decrypted, so a wrong or missing key fails
    // here and the caller gets nullopt.
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    return db;
}

std::vector<ArchiveEntry> readArchive(const std::vector<std::uint8_t>& zip) {
    // minizip reads files only: go through a temporary copy.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("zorvel_content_test_" + std::to_string(::getpid()) + ".zip");
    {
        // The name carries the process id, so separate test processes get separate copies; closing
        // the stream at the end of this block puts every byte on disk before unzOpen64 reads it.
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    }
    std::vector<ArchiveEntry> entries;
    {
        // Bytes that are not a ZIP give a null handle and an empty result.
        std::unique_ptr<void, UnzipCloser> file(unzOpen64(copy.c_str()));
        if (file) {
            for (int status = unzGoToFirstFile(file.get()); status == UNZ_OK;
                 status = unzGoToNextFile(file.get())) {
                unz_file_info64 info{};
                char name[256] = {};
                // An entry whose header cannot be read or whose data cannot be opened clears
                // everything read so far: the result holds all entries or none.
                if (unzGetCurrentFileInfo64(file.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                        UNZ_OK ||
                    unzOpenCurrentFile(file.get()) != UNZ_OK) {
                    entries.clear();
                    break;
                }
                ArchiveEntry entry;
                entry.name = name;
                entry.method = static_cast<int>(info.compression_method);
                // The buffer is sized from the header's uncompressed size, so one read should fill
                // it; a 0-byte entry reads 0 and is kept.
                entry.data.resize(static_cast<std::size_t>(info.uncompressed_size));
                const int read = unzReadCurrentFile(file.get(), entry.data.data(),
                                                    static_cast<unsigned>(entry.data.size()));
                unzCloseCurrentFile(file.get());
                // A short read, or a negative minizip error code, fails the whole archive in the
                // same way.
                if (read != static_cast<int>(entry.data.size())) {
                    entries.clear();
                    break;
                }
                entries.push_back(std::move(entry));
            }
        }
    }
    // The temporary copy is removed whatever happened, and a removal error is ignored.
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    return entries;
}

} // namespace zorvel::content_test
