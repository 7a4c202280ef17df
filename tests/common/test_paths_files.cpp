/*
 * Checks where the run directory points and how GBK content paths with backslashes become file
 * system paths below it, then the file helpers: reading with size limits, refusing FIFOs, devices
 * and folders, and replacing a file whole. The Paths fixture resets the run directory after each
 * test, so an override never carries into the next one. The file tests each work in their own
 * TempFolder and look at what is left there afterwards, so a leftover temporary file or a created
 * folder fails them. The last test races one writer thread against one reader to show a rewrite is
 * seen whole or not at all.
 */
#include "archive_test_support.h"

#include "common/files.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/paths.h"
#include "tests/common_helpers/fifo_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {
namespace {

using testing::callWithFifo;
using testing::fileBytes;
using testing::filesBelow;
using testing::makeFifo;
using testing::putFile;
using testing::randomBytes;
using testing::TempFolder;
using testing::textBytes;

// Restores the program's own run directory whatever a test set.
class Paths : public ::testing::Test {
  protected:
    // An empty path returns to the default, as the first two tests check, so the override does not
    // reach other tests.
    void TearDown() override { setRunDirectory({}); }
};

TEST_F(Paths, runDirectory_default_isFolderOfProgramFile) {
    setRunDirectory({});
    // equivalent compares the folders themselves rather than their spelling, so a different but
    // equal form of the program's folder still passes; both paths must exist for it to give true.
    EXPECT_TRUE(std::filesystem::equivalent(runDirectory(), ZORVEL_TEST_BINARY_DIR));
}

TEST_F(Paths, runDirectory_overriddenThenReset_followsOverride) {
    setRunDirectory("/some/where else");
    // The override comes back as given; the folder need not exist.
    EXPECT_EQ(runDirectory(), std::filesystem::path("/some/where else"));
    // With one argument the mapping uses the current run directory: backslashes become '/', and
    // the leading one does not make the path absolute, so "\dlls\data.mdb" ends below the
    // override.
    EXPECT_EQ(contentPath("\\dlls\\data.mdb"), std::filesystem::path("/some/where else/dlls/data.mdb"));
    setRunDirectory({});
    EXPECT_TRUE(std::filesystem::equivalent(runDirectory(), ZORVEL_TEST_BINARY_DIR));
}

TEST_F(Paths, contentPath_gbkWithBackslashes_mapsBelowRunDir) {
    const std::filesystem::path run = "/opt/课 本 reader";
    struct Case {
        std::string gbk;
        std::string expected;
    };
    // A trailing backslash stays a trailing '/', a path with forward slashes and no leading
    // separator is still placed below the run directory, and an empty GBK path gives the run
    // directory itself.
    const std::vector<Case> cases = {
        {"\\dlls\\data.mdb", "/opt/课 本 reader/dlls/data.mdb"},
        {"\\book_pic\\", "/opt/课 本 reader/book_pic/"},
        {"\\book_pic\\allpic.zip", "/opt/课 本 reader/book_pic/allpic.zip"},
        // 配置文件2.ini in GBK
        {"\\reg\\\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE"
         "2.ini",
         "/opt/课 本 reader/reg/配置文件2.ini"},
        // 乗 is 0x81 0x5C in GBK: its trail byte is not a separator.
        {"\\sound\\\x81\x5C.mp3", "/opt/课 本 reader/sound/乗.mp3"},
        {"gif/\xB1\xB3\xBE\xB0.gif", "/opt/课 本 reader/gif/背景.gif"},
        {"", "/opt/课 本 reader"},
    };
    // The expected path is streamed with each failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(contentPath(run, c.gbk).string(), c.expected) << c.expected;
    // A run directory that GBK cannot spell stays as it is.
    EXPECT_EQ(contentPath("/tmp/테스트/run", "\\dlls\\data.mdb").string(), "/tmp/테스트/run/dlls/data.mdb");
}

TEST_F(Paths, fileSystemPath_wholeGbkPath_keepsItsRootAndTrailBytes) {
    // Here the whole path is GBK: the root '/' is kept, 0xBF 0xCE becomes 课, and the pair 0x81
    // 0x5C is decoded as one character instead of splitting at the 0x5C that equals a backslash.
    EXPECT_EQ(fileSystemPath("/opt/\xBF\xCE\\flash\\swf\\\x81\x5C.swf").string(), "/opt/课/flash/swf/乗.swf");
    // A relative path stays relative; only its separators change.
    EXPECT_EQ(fileSystemPath("flash\\a.swf").string(), "flash/a.swf");
    EXPECT_EQ(fileSystemPath("").string(), "");
}

TEST_F(Paths, runDirectory_changedWhileRead_givesOneOfTheSetFolders) {
    // The two values differ greatly in length, so a reader that caught a half-written value would
    // see something equal to neither.
    const std::filesystem::path a = "/run/a folder with a long name that does not fit a small string";
    const std::filesystem::path b = "/run/b";
    setRunDirectory(a);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        // 20000 alternating sets keep the writer busy while the main thread reads in a loop.
        for (int i = 0; i < 20000; ++i)
            setRunDirectory(i % 2 ? a : b);
        stop = true;
    });
    int wrong = 0;
    while (!stop) {
        const std::filesystem::path seen = runDirectory();
        // Any value other than the two that were set counts as a torn read.
        if (seen != a && seen != b) ++wrong;
    }
    writer.join();
    EXPECT_EQ(wrong, 0);
}

TEST(Files, readWholeFile_missingOrFolder_isEmpty) {
    TempFolder temp;
    // A missing file and a folder both give empty bytes rather than an error.
    EXPECT_TRUE(readWholeFile(temp.path() / "missing.jpg").empty());
    EXPECT_TRUE(readWholeFile(temp.path()).empty());
}

// The FIFO takes the name of a page image; a plain open of it would block until a writer came, so
// each helper must return on its own.
TEST(Files, readersOfAFifoInPlaceOfAFile_giveEmptyWithoutWaitingForAWriter) {
    TempFolder temp;
    const std::filesystem::path fifo = temp.path() / "20.jpg";
    ASSERT_TRUE(makeFifo(fifo));
    const std::vector<std::pair<std::string, std::function<bool()>>> readers = {
        {"readFile",
         [&] {
             Bytes bytes = textBytes("old");
             // Refused, and the caller's buffer is emptied instead of keeping "old".
             return readFile(fifo, bytes) == ReadResult::Refused && bytes.empty();
         }},
        {"readWholeFile", [&] { return readWholeFile(fifo).empty(); }},
        {"readIniValue", [&] { return readIniValue(fifo, "s", "k").empty(); }},
        {"writeIniValue", [&] { return !writeIniValue(fifo, "s", "k", "v"); }},
        {"unzipArchive", [&] { return unzipArchive(fifo, temp.path() / "book_pic") == UnzipResult::Failed; }},
    };
    for (const auto& [name, reader] : readers)
        EXPECT_TRUE(callWithFifo(fifo, name, reader)) << name;
    // No regular file was created anywhere below the temporary folder by any of the helpers.
    EXPECT_TRUE(filesBelow(temp.path()).empty());
}

TEST(Files, readFile_regularMissingOrOther_givesItsResult) {
    TempFolder temp;
    putFile(temp.path() / "page.jpg", textBytes("jpeg"));
    ::symlink("page.jpg", (temp.path() / "link.jpg").c_str());
    struct Case {
        const char* name;
        ReadResult result;
        const char* bytes;
    };
    for (const Case& c :
         {Case{"page.jpg", ReadResult::Read, "jpeg"}, Case{"link.jpg", ReadResult::Read, "jpeg"},
          Case{"missing.jpg", ReadResult::Missing, ""}, Case{"", ReadResult::Refused, ""}}) {
        Bytes bytes = textBytes("stale");
        EXPECT_EQ(readFile(temp.path() / c.name, bytes), c.result) << c.name;
        EXPECT_EQ(bytes, textBytes(c.bytes)) << c.name;
    }
    Bytes device;
    // A character device is refused, although reading it would never end on its own.
    EXPECT_EQ(readFile("/dev/zero", device), ReadResult::Refused);
}

TEST(Files, readFile_largerThanTheLimit_isRefused) {
    TempFolder temp;
    const std::filesystem::path file = temp.path() / "huge.mp3";
    putFile(file, textBytes("12345"));
    Bytes bytes;
    // The limit is inclusive: a 5-byte file reads with a limit of 5 and is refused at 4.
    EXPECT_EQ(readFile(file, bytes, 5), ReadResult::Read);
    EXPECT_EQ(readFile(file, bytes, 4), ReadResult::Refused);
    // The refusal also clears the bytes that the read before it had filled in.
    EXPECT_TRUE(bytes.empty());

    // A sparse file just past the default limit takes no room on disk.
    std::filesystem::resize_file(file, kMaxReadBytes + 1);
    // One byte over kMaxReadBytes is refused by both readers, so readWholeFile shares the default
    // limit.
    EXPECT_EQ(readFile(file, bytes), ReadResult::Refused);
    EXPECT_TRUE(readWholeFile(file).empty());
    // Exactly kMaxReadBytes still reads, the same inclusive bound with the default limit.
    std::filesystem::resize_file(file, kMaxReadBytes);
    EXPECT_EQ(readFile(file, bytes), ReadResult::Read);
    EXPECT_EQ(bytes.size(), kMaxReadBytes);
}

TEST(Files, writeThenRead_roundTripsAllBytes) {
    TempFolder temp;
    const std::filesystem::path file = temp.path() / "页 码.bin";
    // A buffer of 3 MiB plus 17 bytes, an empty one and a single byte are each written over the
    // one before; each must read back exactly, the empty one as an empty file.
    for (const Bytes& bytes : {randomBytes(3 * 1024 * 1024 + 17, 1), Bytes{}, textBytes("x")}) {
        ASSERT_TRUE(writeWholeFile(file, bytes));
        EXPECT_EQ(readWholeFile(file), bytes);
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

TEST(Files, writeWholeFile_existingLongerFile_isReplacedWhole) {
    TempFolder temp;
    const std::filesystem::path file = temp.path() / "a.ini";
    putFile(file, textBytes("a much longer old content"));
    ASSERT_TRUE(writeWholeFile(file, textBytes("new")));
    EXPECT_EQ(fileBytes(file), textBytes("new"));
    // Only a.ini remains, holding just the new bytes with no tail of the old content.
    EXPECT_EQ(filesBelow(temp.path()), std::vector<std::string>{"a.ini"}) << "no temporary file is left";
}

TEST(Files, writeWholeFile_missingFolder_failsAndCreatesNothing) {
    TempFolder temp;
    // The missing parent folder is not created on the way.
    EXPECT_FALSE(writeWholeFile(temp.path() / "book_pic" / "allpic.zip", textBytes("PK")));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "book_pic"));
}

TEST(Files, writeWholeFile_targetIsFolder_failsAndLeavesNoTemporaryFile) {
    TempFolder temp;
    std::filesystem::create_directory(temp.path() / "taken");
    EXPECT_FALSE(writeWholeFile(temp.path() / "taken", textBytes("bytes")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "taken"));
    // No file was left below, and the one entry the iterator counts next is the folder that was
    // there before.
    EXPECT_TRUE(filesBelow(temp.path()).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

TEST(Files, writeWholeFile_readOnlyFolder_fails) {
    // root ignores the folder's permissions, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder temp;
    const std::filesystem::path folder = temp.path() / "locked";
    std::filesystem::create_directory(folder);
    putFile(folder / "old.jpg", textBytes("old"));
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(writeWholeFile(folder / "old.jpg", textBytes("new")));
    EXPECT_EQ(fileBytes(folder / "old.jpg"), textBytes("old"));
}

// A reader that runs while the file is rewritten gets the old or the new bytes whole, never a mix.
TEST(Files, writeWholeFile_whileRead_readerSeesOnlyWholeFiles) {
    TempFolder temp;
    const std::filesystem::path file = temp.path() / "page.jpg";
    // Two sizes and two fill bytes, so a reader that got part of one and part of the other, or a
    // cut-off file, matches neither.
    const Bytes first(1024 * 1024, 'a');
    const Bytes second(2 * 1024 * 1024 + 5, 'b');
    ASSERT_TRUE(writeWholeFile(file, first));
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i)
            writeWholeFile(file, i % 2 ? first : second);
        stop = true;
    });
    int reads = 0;
    int broken = 0;
    // The reads == 0 check forces at least one read even when the writer finishes before the loop
    // first runs.
    while (!stop || reads == 0) {
        const Bytes seen = readWholeFile(file);
        ++reads;
        if (seen != first && seen != second) ++broken;
    }
    writer.join();
    // The number of reads goes with a failure, to show how much the race was exercised.
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
}

} // namespace
} // namespace zorvel
