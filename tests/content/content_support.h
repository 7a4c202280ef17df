#pragma once
// File names are UTF-8 on disk, so a UTF-8 std::string is the native path.
// Readers that the content tests use to look at the generated demo content. Pixels are RGB, 8-bit.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zorvel::content_test {

// The generator's own output, as it left it: the run directory's database and INI file belong to the
// user once laid out, so the content facts are checked here.
inline std::filesystem::path runDir() {
    return std::filesystem::path(ZORVEL_TEST_DEMO_DIR);
}
// The run directory the programs start from.
inline std::filesystem::path installedRunDir() {
    return std::filesystem::path(ZORVEL_TEST_RUN_DIR);
}
inline std::filesystem::path runPath(const std::string& utf8) {
    return runDir() / std::filesystem::path(utf8);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

// Empty picture (width 0) when the bytes are not a JPEG that libjpeg can decode.
Picture decodeJpeg(const std::vector<std::uint8_t>& bytes);
// Empty picture when the file is not a GIF; only the first image, through its global colour map.
Picture decodeGif(const std::filesystem::path& file);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

struct DecodedSound {
    int sampleRate = 0;         // 0 when nothing could be decoded
    std::vector<short> samples; // the first channel
    double seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0; }
};
// What LAME's decoder gets out of an MP3, fed in pieces as a player would (it takes the bytes as
// writable, hence the copy).
DecodedSound decodeMp3(std::vector<std::uint8_t> bytes);

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
// Opens the content database read-only with the given key (none when absent) and probes it.
std::optional<Database> openContent(std::optional<std::string> key);

struct ArchiveEntry {
    std::string name;
    int method = -1;
    std::vector<std::uint8_t> data;
};
// The entries of a ZIP held in memory, in stored order; empty when it cannot be read.
std::vector<ArchiveEntry> readArchive(const std::vector<std::uint8_t>& zip);

} // namespace zorvel::content_test
