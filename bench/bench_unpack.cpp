// Unpacking the page archive as the programs do it, against the floor of inflating every entry and writing
// it to its file. Archives like the product's (deflated noisy JPEG spreads of 1404 x 1007 pixels, ~386 KB
// each) of about 1, 4, 15 (the product's) and 60 MB.
//
// Rows, each from the archive's bytes in memory (as the program carries them) to the images in book_pic/:
//   (a) the player's path: unpackPageArchive with the player's inflating threads, which inflate the entries
//       from the bytes in memory while another thread writes book_pic/allpic.zip;
//   (b) the tool's path: the same with one worker per processor;
//   (c) unzipArchive alone on the allpic.zip already written, one thread: the unzip without the write;
//   (d) Info-ZIP's unzip of the same allpic.zip;
//   (f) the floor: one thread inflates every entry (zlib, through minizip, from the archive file in the
//       page cache) and writes it to its file, nothing else.
// book_pic/ is emptied before every run, as the player's clean-up leaves it.
//
// Targets: the player's path <= 1.15 x the floor (median) at every size; unzipArchive <= 0.8 x unzip.
//
//   bench_unpack [--runs N]

#include "bench/bench_archive.h"
#include "bench/bench_timing.h"
#include "common/files.h"
#include "common/page_archive.h"
#include "common/paths.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using zorvel::Bytes;
using zorvel::bench::median;
using zorvel::bench::timeMs;
namespace fs = std::filesystem;

constexpr double kPathTarget = 1.15;   // x floor
constexpr double kInfoZipTarget = 0.8; // x unzip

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

// The floor: every entry inflated and CRC-checked into memory, then written to its file with one write.
bool inflateAndWrite(const fs::path& archive, const fs::path& folder) {
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return false;
    std::vector<unsigned char> entry;
    char name[512];
    bool ok = true;
    for (int step = unzGoToFirstFile(zip); ok && step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
             unzOpenCurrentFile(zip) == UNZ_OK;
        entry.resize(static_cast<std::size_t>(info.uncompressed_size));
        ok = ok && unzReadCurrentFile(zip, entry.data(), static_cast<unsigned>(entry.size())) ==
                       static_cast<int>(entry.size());
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
        ok = ok && zorvel::writeWholeFile(folder / name, entry);
    }
    unzClose(zip);
    return ok;
}

void emptyFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
}

// One size: the rows above, interleaved run by run; false when a run fails.
bool measure(const fs::path& temp, std::size_t targetBytes, int runs) {
    const fs::path source = temp / "source.zip";
    if (!zorvel::bench::makeArchive(source, targetBytes)) return false;
    const Bytes bytes = zorvel::readWholeFile(source);
    const fs::path bookPic = temp / "book_pic";
    const fs::path written = bookPic / "allpic.zip";
    const fs::path unzipped = temp / "unzipped";
    const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
    std::vector<double> player;
    std::vector<double> tool;
    std::vector<double> unzipOnly;
    std::vector<double> infoZip;
    std::vector<double> floor;
    bool ok = !bytes.empty();
    for (int run = 0; run < runs && ok; ++run) {
        emptyFolder(bookPic);
        player.push_back(timeMs([&] { zorvel::unpackPageArchive(bytes, zorvel::kPlayerUnpackWorkers); }));
        ok = fs::exists(bookPic / "20.jpg");
        emptyFolder(bookPic);
        tool.push_back(timeMs([&] { zorvel::unpackPageArchive(bytes, processors); }));
        emptyFolder(unzipped);
        unzipOnly.push_back(
            timeMs([&] { ok = ok && zorvel::unzipArchive(written, unzipped) == zorvel::UnzipResult::Done; }));
        emptyFolder(unzipped);
        infoZip.push_back(timeMs([&] { ok = ok && runInfoZip(written, unzipped); }));
        emptyFolder(unzipped);
        floor.push_back(timeMs([&] { ok = ok && inflateAndWrite(written, unzipped); }));
    }
    if (!ok) return false;
    const double a = median(player);
    const double b = median(tool);
    const double c = median(unzipOnly);
    const double d = median(infoZip);
    const double f = median(floor);
    std::printf("archive of %.1f MB (%zu bytes), medians of %d runs:\n",
                static_cast<double>(bytes.size()) / 1e6, bytes.size(), runs);
    std::printf(
        "  (a) player: unpackPageArchive, %u threads    %8.2f ms  = %.2f x floor (target <= %.2f)%s\n",
        zorvel::kPlayerUnpackWorkers, a, a / f, kPathTarget, a <= kPathTarget * f ? "" : "  MISSED");
    std::printf("  (b) tool: unpackPageArchive, %u threads      %8.2f ms  = %.2f x floor\n", processors, b,
                b / f);
    std::printf("  (c) unzipArchive of allpic.zip, 1 thread     %8.2f ms  = %.2f x floor\n", c, c / f);
    std::printf("  (d) unzip -o -q of allpic.zip               %8.2f ms  c/d = %.2f (target <= %.2f)%s\n", d,
                c / d, kInfoZipTarget, c <= kInfoZipTarget * d ? "" : "  MISSED");
    std::printf("  (f) floor: inflate + write, 1 thread        %8.2f ms\n", f);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = zorvel::bench::runsOption(argc, argv, 11);
    if (runs == 0) return 2;
    std::string pattern = (fs::temp_directory_path() / "zorvel-bench-unpack-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path temp = pattern;
    zorvel::setRunDirectory(temp);
    bool ok = true;
    for (const int megabytes : {1, 4, 15, 60}) {
        const std::size_t target = megabytes == 15 ? zorvel::bench::kProductArchiveBytes
                                                   : static_cast<std::size_t>(megabytes) * 1'000'000;
        ok = ok && measure(temp, target, runs);
    }
    zorvel::setRunDirectory({});
    std::error_code ignored;
    fs::remove_all(temp, ignored);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return 0;
}
