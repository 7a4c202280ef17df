// Unpacking the page archive: our unzip against Info-ZIP's unzip and against the floor of inflating and
// checking every entry in memory. The archive is like the product's: 39 deflated JPEG spreads, about 15 MB.
//
// Targets: ours <= 0.8 x unzip, ours <= 1.25 x in-memory inflate.

#include "bench/bench_archive.h"
#include "common/files.h"
#include "common/page_archive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using zorvel::Bytes;
using zorvel::bench::makeArchive;
namespace fs = std::filesystem;

constexpr int kRounds = 15;

bool runInfoZip(const fs::path& archive, const fs::path& folder) {
    std::vector<std::string> args = {"unzip", "-o", "-q", archive.string(), "-d", folder.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "unzip", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor: every entry inflated and CRC-checked, nothing written.
bool inflateInMemory(const fs::path& archive) {
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return false;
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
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
    std::printf("archive: %ju bytes, 39 deflated JPEG entries\n",
                static_cast<std::uintmax_t>(fs::file_size(archive)));

    std::vector<double> ours;
    std::vector<double> infoZip;
    std::vector<double> floor;
    bool ok = true;
    auto timed = [](const std::function<bool()>& run, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = run();
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return done;
    };
    for (int round = 0; round < kRounds && ok; ++round) {
        const fs::path ourFolder = temp / ("ours-" + std::to_string(round));
        const fs::path theirFolder = temp / ("unzip-" + std::to_string(round));
        fs::create_directory(theirFolder);
        ok = timed([&] { return zorvel::unzipArchive(archive, ourFolder) == zorvel::UnzipResult::Done; },
                   ours) &&
             timed([&] { return runInfoZip(archive, theirFolder); }, infoZip) &&
             timed([&] { return inflateInMemory(archive); }, floor);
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
