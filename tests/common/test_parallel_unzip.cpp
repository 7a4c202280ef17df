// Unzipping with several threads: the folder ends as with one thread, also when an entry in the middle is
// damaged or two entries share a name.

#include "archive_test_support.h"
#include "zip_test_support.h"

#include "common/page_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zorvel {
namespace {

using testing::fileBytes;
using testing::fileEntry;
using testing::filesBelow;
using testing::putFile;
using testing::randomBytes;
using testing::TempFolder;
using testing::textBytes;
using testing::writeZip;
using testing::ZipEntry;

// The thread count for every multi-threaded unpack here, set against one thread as the reference.
constexpr unsigned kWorkers = 6;

class ParallelUnzip : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(m_temp.path().empty()); }
    // Entries of very different sizes, so that later ones are often inflated before earlier ones.
    std::vector<ZipEntry> pages(int count) {
        std::vector<ZipEntry> entries;
        for (int i = 0; i < count; ++i) {
            // Every third entry (i = 0, 3, 6, ...) is 200000 bytes and the rest are 3000 + 50·i,
            // e.g. i = 1 gives 3050 and i = 2 gives 3100, so a small entry right after a large one
            // can finish first.
            const std::size_t size = i % 3 == 0 ? 200000 : 3000 + static_cast<std::size_t>(i) * 50;
            // Every fourth entry goes into "sub/" and names use 2·i, so i = 4 gives "sub/8.jpg";
            // seed i + 1 makes each entry's bytes differ.
            entries.push_back(fileEntry((i % 4 == 0 ? "sub/" : "") + std::to_string(2 * i) + ".jpg",
                                        randomBytes(size, static_cast<unsigned>(i) + 1)));
            // The day runs from 1 to 28 with i, so the entries carry different times and a worker
            // that set a wrong entry's time would show in the comparison.
            entries.back().time = ZipEntry::makeTime(2012, 8, 1 + i % 28, 9, 30, 0);
        }
        return entries;
    }
    TempFolder m_temp;
    std::filesystem::path m_archive = m_temp.path() / "allpic.zip";
};

TEST_F(ParallelUnzip, manyThreads_writeWhatOneThreadWrites_bytesAndTimes) {
    const std::vector<ZipEntry> entries = pages(30);
    writeZip(m_archive, entries);
    const std::filesystem::path one = m_temp.path() / "one";
    const std::filesystem::path many = m_temp.path() / "many";
    EXPECT_EQ(unzipArchive(m_archive, one, 1), UnzipResult::Done);
    EXPECT_EQ(unzipArchive(m_archive, many, kWorkers), UnzipResult::Done);
    // The lists of files must agree before the per-entry checks, which assume both trees hold the
    // same names.
    ASSERT_EQ(filesBelow(many), filesBelow(one));
    EXPECT_EQ(filesBelow(many).size(), entries.size());
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(fileBytes(many / entry.name), entry.data);
        struct stat a {};
        struct stat b {};
        ASSERT_EQ(::stat((one / entry.name).c_str(), &a), 0);
        ASSERT_EQ(::stat((many / entry.name).c_str(), &b), 0);
        // Equal modification times show that each worker set the stored entry time just as one
        // thread does.
        EXPECT_EQ(a.st_mtime, b.st_mtime);
    }
}

TEST_F(ParallelUnzip, damagedEntryInTheMiddle_nothingAfterItIsWritten_noTemporaryFileLeft) {
    std::vector<ZipEntry> entries = pages(24);
    // Stored, so that a flipped byte of the marker shows only in the CRC check.
    const std::string marker = "damaged entry marker 0123456789";
    entries[9].method = 0;
    // The marker sits between 5000 'a' and 5000 'b' bytes, so it occurs once and can be found in
    // the written archive.
    entries[9].data = textBytes(std::string(5000, 'a') + marker + std::string(5000, 'b'));
    writeZip(m_archive, entries);
    Bytes bytes = fileBytes(m_archive);
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    *(at + 3) ^= 0x20;
    putFile(m_archive, bytes);

    // One thread and kWorkers threads must leave the same result after the same failure.
    for (const unsigned workers : {1u, kWorkers}) {
        SCOPED_TRACE(workers);
        const std::filesystem::path folder = m_temp.path() / ("out" + std::to_string(workers));
        EXPECT_EQ(unzipArchive(m_archive, folder, workers), UnzipResult::Failed);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].name);
            // The nine entries before the damaged one are whole; it and all after it are absent,
            // even those another worker may already have inflated.
            if (i < 9)
                EXPECT_EQ(fileBytes(folder / entries[i].name), entries[i].data);
            else
                EXPECT_FALSE(std::filesystem::exists(folder / entries[i].name));
        }
        // Exactly nine files: no partial output of the damaged entry or of later ones remains.
        EXPECT_EQ(filesBelow(folder).size(), 9u) << "no temporary file is left";
    }
}

TEST_F(ParallelUnzip, twoEntriesOfOneName_theLaterOneStays) {
    std::vector<ZipEntry> entries = pages(12);
    // The duplicate is appended last, so it comes after entries[2] in archive order and must be
    // the copy that stays.
    entries.push_back(fileEntry(entries[2].name, textBytes("the later copy")));
    writeZip(m_archive, entries);
    // Five rounds, because which worker finishes first varies from run to run.
    for (int round = 0; round < 5; ++round) {
        const std::filesystem::path folder = m_temp.path() / ("dup" + std::to_string(round));
        EXPECT_EQ(unzipArchive(m_archive, folder, kWorkers), UnzipResult::Done);
        EXPECT_EQ(fileBytes(folder / entries[2].name), textBytes("the later copy"));
    }
}

} // namespace
} // namespace zorvel
