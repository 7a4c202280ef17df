#pragma once
// A page archive like the product's for the benchmarks: 39 deflated JPEG spreads of 1404 x 1007 pixels,
// noisy enough that the whole archive is about 15 MB and barely compresses.

#include "common/files.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace zorvel::bench {

inline constexpr int kSpreadWidth = 1404;
inline constexpr int kSpreadHeight = 1007;
inline constexpr std::size_t kProductArchiveBytes = 15'060'014;

// A noisy picture, so that the JPEG is about as large and as incompressible as a scanned spread.
inline Bytes encodeNoisyJpeg(unsigned seed, int noise) {
    std::mt19937 generator(seed);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSpreadWidth) * kSpreadHeight * 3);
    for (int y = 0; y < kSpreadHeight; ++y) {
        for (int x = 0; x < kSpreadWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int base = (x * (c + 1) / 7 + y / 5 + static_cast<int>(seed) * 31) % 200 + 28;
                const int value = base + static_cast<int>(generator() % (2 * noise + 1)) - noise;
                pixels[(static_cast<std::size_t>(y) * kSpreadWidth + x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(value, 0, 255));
            }
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSpreadWidth;
    info.image_height = kSpreadHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[static_cast<std::size_t>(info.next_scanline) * kSpreadWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

// The product's stored order of entries.
inline std::vector<std::string> pageNames() {
    std::vector<std::string> names;
    for (int page = 20; page <= 72; page += 2)
        names.push_back(std::to_string(page) + ".jpg");
    for (const char* name : {"0.jpg", "2.jpg", "2-.jpg", "4.jpg", "-4.jpg"})
        names.push_back(name);
    for (int page = 6; page <= 18; page += 2)
        names.push_back(std::to_string(page) + ".jpg");
    return names;
}

// Writes the archive to path; false when minizip fails. With archiveBytes other than the product's it holds
// as many spreads of the same size as come nearest to that size (at least one); the spreads beyond the
// product's 39 are named "p40.jpg" and on.
inline bool makeArchive(const std::filesystem::path& path, std::size_t archiveBytes = kProductArchiveBytes) {
    // Pick the noise so that one spread is about 15 MB / 39.
    const std::size_t target = kProductArchiveBytes / 39;
    std::vector<std::string> names = pageNames();
    const std::size_t count = std::max<std::size_t>(1, (archiveBytes + target / 2) / target);
    for (std::size_t extra = names.size(); extra < count; ++extra)
        names.push_back("p" + std::to_string(extra + 1) + ".jpg");
    names.resize(count);
    int low = 1;
    int high = 120;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (encodeNoisyJpeg(1, middle).size() < target)
            low = middle + 1;
        else
            high = middle;
    }
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    unsigned seed = 1;
    for (const std::string& name : names) {
        const Bytes jpeg = encodeNoisyJpeg(seed++, low);
        zip_fileinfo info{};
        info.tmz_date = {0, 30, 9, 1, 8, 2012};
        info.external_fa = 0x20;
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, jpeg.data(), static_cast<unsigned>(jpeg.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            return false;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

} // namespace zorvel::bench
