// Unpacking the page archive: our unzip against Info-ZIP's unzip and against the floor of inflating and
// checking every entry in memory. The archive is like the product's: 39 deflated JPEG spreads, about 15 MB.
//
// Targets: ours <= 0.8 x unzip, ours <= 1.25 x in-memory inflate.

#include "common/files.h"
#include "common/page_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using zorvel::Bytes;
namespace fs = std::filesystem;

constexpr int kWidth = 1404;
constexpr int kHeight = 1007;
constexpr int kRounds = 15;

// A noisy picture, so that the JPEG is about as large and as incompressible as a scanned spread.
Bytes encodeNoisyJpeg(unsigned seed, int noise)
{
    std::mt19937 generator(seed);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int base = (x * (c + 1) / 7 + y / 5 + static_cast<int>(seed) * 31) % 200 + 28;
                const int value = base + static_cast<int>(generator() % (2 * noise + 1)) - noise;
                pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c] =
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
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[static_cast<std::size_t>(info.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

// The product's stored order of entries.
std::vector<std::string> pageNames()
{
    std::vector<std::string> names;
    for (int page = 20; page <= 72; page += 2)
        names.push_back(std::to_string(page) + ".jpg");
    for (const char* name : {"0.jpg", "2.jpg", "2-.jpg", "4.jpg", "-4.jpg"})
        names.push_back(name);
    for (int page = 6; page <= 18; page += 2)
        names.push_back(std::to_string(page) + ".jpg");
    return names;
}

bool makeArchive(const fs::path& path)
{
    // Pick the noise so that one spread is about 15 MB / 39.
    const std::size_t target = 15'060'014 / 39;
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
    if (!zip)
        return false;
    unsigned seed = 1;
    for (const std::string& name : pageNames()) {
        const Bytes jpeg = encodeNoisyJpeg(seed++, low);
        zip_fileinfo info{};
        info.tmz_date = {0, 30, 9, 1, 8, 2012};
        info.external_fa = 0x20;
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0)
                != ZIP_OK
            || zipWriteInFileInZip(zip, jpeg.data(), static_cast<unsigned>(jpeg.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            return false;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

bool runInfoZip(const fs::path& archive, const fs::path& folder)
{
    std::vector<std::string> args = {"unzip", "-o", "-q", archive.string(), "-d", folder.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "unzip", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor: every entry inflated and CRC-checked, nothing written.
bool inflateInMemory(const fs::path& archive)
{
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip)
        return false;
    std::vector<unsigned char> block(16 * 1024);
    bool ok = true;
    for (int step = unzGoToFirstFile(zip); ok && step == UNZ_OK; step = unzGoToNextFile(zip)) {
        ok = unzOpenCurrentFile(zip) == UNZ_OK;
        int got = 0;
        while (ok && (got = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()))) > 0) {
        }
        ok = ok && got == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "zorvel-bench-unpack-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path temp = pattern;
    const fs::path archive = temp / "allpic.zip";
    if (!makeArchive(archive)) {
        std::fprintf(stderr, "could not build the archive\n");
        fs::remove_all(temp);
        return 1;
    }
    std::printf("archive: %ju bytes, 39 deflated JPEG entries\n", static_cast<std::uintmax_t>(fs::file_size(archive)));

    std::vector<double> ours;
    std::vector<double> infoZip;
    std::vector<double> floor;
    bool ok = true;
    auto timed = [](const std::function<bool()>& run, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = run();
        into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return done;
    };
    for (int round = 0; round < kRounds && ok; ++round) {
        const fs::path ourFolder = temp / ("ours-" + std::to_string(round));
        const fs::path theirFolder = temp / ("unzip-" + std::to_string(round));
        fs::create_directory(theirFolder);
        ok = timed([&] { return zorvel::unzipArchive(archive, ourFolder) == zorvel::UnzipResult::Done; }, ours)
            && timed([&] { return runInfoZip(archive, theirFolder); }, infoZip)
            && timed([&] { return inflateInMemory(archive); }, floor);
        fs::remove_all(ourFolder);
        fs::remove_all(theirFolder);
    }
    fs::remove_all(temp);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double a = median(ours);
    const double b = median(infoZip);
    const double c = median(floor);
    std::printf("median of %d rounds:\n", kRounds);
    std::printf("  (a) unzipArchive          %8.2f ms\n", a);
    std::printf("  (b) unzip -o -q           %8.2f ms\n", b);
    std::printf("  (c) inflate + CRC in RAM  %8.2f ms\n", c);
    std::printf("  a/b = %.2f (target <= 0.80)   a/c = %.2f (target <= 1.25)\n", a / b, a / c);
    return 0;
}
