#pragma once
// Encoders of the generated content files. Pixels are 8-bit RGB, rows top to bottom, no padding.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvel::content {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, not premultiplied
};

// Baseline JPEG in memory; empty on an encoder error.
std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality);
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
// A GIF of the image. Only pixels that are exactly white map to the white palette entry, so that a
// window shape taken from the non-white pixels keeps every pixel that was drawn.
bool writeGif(const std::filesystem::path& file, const RgbImage& image);
bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
bool writeFile(const std::filesystem::path& file, const std::string& bytes);

struct ZipEntry {
    std::string name; // flat, ASCII
    const std::vector<std::uint8_t>* data = nullptr;
};
// Every entry deflated, in the given order, with one fixed modification time so that the archive is
// the same on every run.
bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

} // namespace zorvel::content
