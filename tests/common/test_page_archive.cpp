/*
 * Tests the page-archive code from end to end. unzipArchive writes a ZIP file's entries into a
 * folder. unpackPageArchive unpacks archive bytes into the run directory's book_pic. readPageImage
 * reads a page from book_pic, or from the archive once setPageImageFallback is given its bytes.
 * readArchiveEntry reads one top-level entry from bytes in memory. Archives are built with the zip
 * test helpers, sometimes damaged by flipping bytes found with entryDataOffset, and results are
 * checked on disk through contents, stat and lstat. CapturedFailures collects the failure lines an
 * operation leaves, so a test can check that each failure gives exactly one line with its reason.
 */
#include "archive_test_support.h"
#include "failure_log_support.h"
#include "zip_test_support.h"

#include "common/files.h"
#include "common/page_archive.h"
#include "common/page_folder.h"
#include "common/page_image.h"
#include "common/paths.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <atomic>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {
namespace {

using testing::fileBytes;
using testing::fileEntry;
using testing::filesBelow;
using testing::kMadeOnDos;
using testing::kMadeOnUnix;
using testing::kUtf8Flag;
using testing::putFile;
using testing::randomBytes;
using testing::TempFolder;
using testing::textBytes;
using testing::writeZip;
using testing::ZipEntry;

// Turns an entry time into the seconds the unzipped file's mtime should show, read as local time.
// The tm holds the full year (2003), and mktime wants years since 1900 (103). tm_isdst = -1 lets
// mktime pick daylight saving itself, so a summer date does not come out an hour off. The tm is a
// copy, so the entry keeps its own time.
std::time_t localSeconds(std::tm t) {
    t.tm_year -= 1900;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Each test gets a fresh TempFolder. SetUp only builds the archive and folder paths and creates
// neither, so tests that need the folder make it themselves, and the "missing" tests depend on it
// being absent.
class PageArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty temp path would make both paths relative to the working directory, so the test
        // stops before writing anywhere.
        ASSERT_FALSE(m_temp.path().empty());
        m_archive = m_temp.path() / "allpic.zip";
        m_folder = m_temp.path() / "book_pic";
    }

    TempFolder m_temp;
    std::filesystem::path m_archive;
    std::filesystem::path m_folder;
};

TEST_F(PageArchiveTest, unzip_entriesInFolders_areWrittenWithTheirBytes) {
    // The entries cover large random data, highly compressible text, an empty file, an explicit
    // directory entry, a nested path whose folders are never listed, a backslash separator, and a
    // stored.jpg entry built field by field rather than through fileEntry.
    const std::vector<ZipEntry> entries = {
        fileEntry("20.jpg", randomBytes(100000, 1)),
        fileEntry("2-.jpg", textBytes(std::string(50000, 'z'))),
        fileEntry("empty.jpg", {}),
        fileEntry("sub/", {}),
        fileEntry("sub/deeper/0.jpg", randomBytes(20000, 2)),
        fileEntry("win\\style.jpg", textBytes("backslashes")),
        {"stored.jpg", randomBytes(40000, 3), ZipEntry{}.time, 0, kMadeOnDos, 0, 0},
    };
    writeZip(m_archive, entries);

    ASSERT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    EXPECT_EQ(fileBytes(m_folder / "20.jpg"), entries[0].data);
    EXPECT_EQ(fileBytes(m_folder / "2-.jpg"), entries[1].data);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / "empty.jpg"));
    EXPECT_EQ(std::filesystem::file_size(m_folder / "empty.jpg"), 0u);
    EXPECT_EQ(fileBytes(m_folder / "sub/deeper/0.jpg"), entries[4].data);
    // The backslash in "win\\style.jpg" is taken as a separator, so the file lands in a subfolder
    // named win.
    EXPECT_EQ(fileBytes(m_folder / "win/style.jpg"), entries[5].data);
    EXPECT_EQ(fileBytes(m_folder / "stored.jpg"), entries[6].data);
    // Six files: 20, 2-, empty, sub/deeper/0, win/style and stored. The "sub/" directory entry
    // adds none, and any leftover temporary file would raise the count.
    EXPECT_EQ(filesBelow(m_folder).size(), 6u) << "no temporary files are left";
}

TEST_F(PageArchiveTest, unzip_missingTargetFolderAndParents_areCreated) {
    writeZip(m_archive, {fileEntry("4.jpg", textBytes("four"))});
    // Three levels, none of which exist, with a blank and non-ASCII characters in the path.
    const std::filesystem::path deep = m_temp.path() / "a b" / "课本" / "book_pic";
    ASSERT_EQ(unzipArchive(m_archive, deep), UnzipResult::Done);
    EXPECT_EQ(fileBytes(deep / "4.jpg"), textBytes("four"));
}

TEST_F(PageArchiveTest, unzip_missingArchive_isMissingAndCreatesNothing) {
    // Missing is kept apart from Failed, and the target folder is not created when there is no
    // archive to open.
    EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Missing);
    EXPECT_FALSE(std::filesystem::exists(m_folder));
}

TEST_F(PageArchiveTest, unzip_notAZip_fails) {
    // A non-archive text, an empty file, and a bare end-of-central-directory signature far shorter
    // than the full record.
    for (const Bytes& bytes : {textBytes("GIF89a not an archive"), Bytes{}, textBytes("PK\x05\x06")}) {
        putFile(m_archive, bytes);
        EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Failed);
        // Nothing may be written into the folder, whether or not the call created it.
        EXPECT_TRUE(filesBelow(m_folder).empty());
    }
}

TEST_F(PageArchiveTest, unzip_entryTimeAndAttributes_areGiven) {
    ZipEntry readOnly = fileEntry("ro.jpg", textBytes("dos read-only"));
    readOnly.externalAttributes = 0x01 | 0x20; // read-only, archive
    // The seconds are even because DOS times store seconds in steps of two, so 58 survives the
    // round trip exactly.
    readOnly.time = ZipEntry::makeTime(2003, 0, 31, 23, 59, 58);
    ZipEntry unixMode = fileEntry("unix.jpg", textBytes("made on unix"));
    unixMode.madeBy = kMadeOnUnix;
    unixMode.externalAttributes = (S_IFREG | 04640ul) << 16; // the set-id bit is never restored
    ZipEntry plain = fileEntry("plain.jpg", textBytes("normal"));
    plain.externalAttributes = 0x20;
    writeZip(m_archive, {readOnly, unixMode, plain});

    ASSERT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    struct stat info {};
    ASSERT_EQ(::stat((m_folder / "ro.jpg").c_str(), &info), 0);
    // The DOS read-only bit clears every write bit, not just the owner's.
    EXPECT_EQ(info.st_mode & 0222, 0u);
    EXPECT_EQ(info.st_mtime, localSeconds(readOnly.time));
    ASSERT_EQ(::stat((m_folder / "unix.jpg").c_str(), &info), 0);
    // 04640 comes back as 0640: the set-id bit is dropped and the rest of the Unix mode is kept.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtime, localSeconds(unixMode.time));
    ASSERT_EQ(::stat((m_folder / "plain.jpg").c_str(), &info), 0);
    // With only the archive bit set, the owner can still write.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

// Sets the process umask for the lifetime of the object.
class ScopedUmask {
  public:
    // umask returns the mask it replaces; the destructor puts it back. Copying is deleted so the
    // restore happens exactly once.
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t m_previous;
};

TEST_F(PageArchiveTest, unzip_openModesAndSymbolicLinkEntries_areRegularFilesUnderTheUmask) {
    ZipEntry open = fileEntry("open.jpg", textBytes("mode 0777"));
    open.madeBy = kMadeOnUnix;
    open.externalAttributes = (S_IFREG | 0777ul) << 16;
    ZipEntry link = fileEntry("link.jpg", textBytes("../../outside.jpg"));
    link.madeBy = kMadeOnUnix;
    link.externalAttributes = 0120777ul << 16; // a symbolic link whose target is the entry's data
    writeZip(m_archive, {open, link});

    // Each mask gets its own folder, named by the mask in decimal (022 gives "18", 027 gives
    // "23"), so modes from an earlier round cannot leak in.
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
        const std::filesystem::path folder = m_folder / std::to_string(mask);
        {
            // The scope ends right after the unzip, so the process umask is restored before any
            // assertion runs, and also if the ASSERT returns early.
            const ScopedUmask scoped(mask);
            ASSERT_EQ(unzipArchive(m_archive, folder), UnzipResult::Done);
        }
        // Whatever the umask, others never get to write.
        const mode_t expected = 0777 & ~mask & ~static_cast<mode_t>(S_IWOTH);
        for (const ZipEntry& entry : {open, link}) {
            struct stat info {};
            // lstat does not follow links, so a symbolic link made from the link entry would show
            // here as a link rather than as its target.
            ASSERT_EQ(::lstat((folder / entry.name).c_str(), &info), 0) << entry.name;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << entry.name << " umask " << std::oct << mask;
            EXPECT_EQ(info.st_mode & 07777, expected) << entry.name << " umask " << std::oct << mask;
            // The link entry's data, its would-be target text, ends up as the file's plain
            // contents.
            EXPECT_EQ(fileBytes(folder / entry.name), entry.data) << entry.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(m_temp.path() / "outside.jpg"));
}

TEST_F(PageArchiveTest, unzip_existingImages_areReplacedAndGetArchiveTimes) {
    std::filesystem::create_directory(m_folder);
    // The old 40.jpg is longer than the new one, so equal contents afterwards also prove that no
    // stale tail is left behind.
    putFile(m_folder / "40.jpg", textBytes("an old and longer image of page forty"));
    putFile(m_folder / "42.jpg", textBytes("old 42"));
    // The owner-read-only 42.jpg is still replaced, so replacing does not depend on the old file
    // being writable.
    std::filesystem::permissions(m_folder / "42.jpg", std::filesystem::perms::owner_read);
    // A file the archive does not name survives: the unzip does not clear the folder first.
    putFile(m_folder / "keep.txt", textBytes("not in the archive"));
    ZipEntry forty = fileEntry("40.jpg", textBytes("new 40"));
    forty.time = ZipEntry::makeTime(2011, 8, 1, 8, 0, 0);
    ZipEntry fortyTwo = fileEntry("42.jpg", textBytes("new 42"));
    writeZip(m_archive, {forty, fortyTwo});

    ASSERT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    EXPECT_EQ(fileBytes(m_folder / "40.jpg"), textBytes("new 40"));
    EXPECT_EQ(fileBytes(m_folder / "42.jpg"), textBytes("new 42"));
    EXPECT_EQ(fileBytes(m_folder / "keep.txt"), textBytes("not in the archive"));
    struct stat info {};
    ASSERT_EQ(::stat((m_folder / "40.jpg").c_str(), &info), 0);
    // An existing file takes the entry's time, not the time of the rewrite.
    EXPECT_EQ(info.st_mtime, localSeconds(forty.time));
}

// Names without the UTF-8 flag are read as GBK and written as UTF-8 file names; flagged names are
// used unchanged.
TEST_F(PageArchiveTest, unzip_entryNames_gbkUnlessFlaggedUtf8) {
    ZipEntry gbk = fileEntry("\xB5\xDA\xD2\xBB\xD2\xB3.jpg", textBytes("gbk name")); // 第一页
    ZipEntry gbkTrail = fileEntry("\x81\x5C\\72.jpg", textBytes("trail byte 0x5C")); // 乗\72.jpg
    ZipEntry utf8 = fileEntry("页码.jpg", textBytes("utf-8 name"));
    utf8.flag = kUtf8Flag;
    writeZip(m_archive, {gbk, gbkTrail, utf8});

    ASSERT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    EXPECT_EQ(fileBytes(m_folder / "第一页.jpg"), gbk.data);
    // The trail byte 0x5C stays part of the character, and only the backslash after it splits the
    // name, giving a folder plus 72.jpg.
    EXPECT_EQ(fileBytes(m_folder / "乗" / "72.jpg"), gbkTrail.data);
    EXPECT_EQ(fileBytes(m_folder / "页码.jpg"), utf8.data);
}

TEST_F(PageArchiveTest, unzip_entryClimbingOut_isNotWritten) {
    // The process id makes the root-level name unique, so a file left by another run cannot clash
    // with this one or pass the check in its place.
    const std::string absolute = "/zorvel-archive-test-" + std::to_string(::getpid()) + ".jpg";
    writeZip(m_archive, {
                            fileEntry("../evil.jpg", textBytes("evil")),
                            fileEntry(absolute, textBytes("absolute")),
                            fileEntry("\\backslash-absolute.jpg", textBytes("absolute")),
                            fileEntry("C:\\x.jpg", textBytes("drive")),
                            fileEntry("c:x.jpg", textBytes("drive relative")),
                            fileEntry("a\\..\\..\\x.jpg", textBytes("climbs")),
                            fileEntry("sub/../../y.jpg", textBytes("climbs")),
                            fileEntry("../", {}),
                            fileEntry("20.jpg", textBytes("a good entry after the bad ones")),
                        });

    // Bad entries are skipped rather than failing the whole unzip: the result is still Done, and
    // the good entry after them is written.
    EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    // The listing covers the whole temp folder, so an entry that landed next to book_pic would
    // show up here too.
    EXPECT_EQ(filesBelow(m_temp.path()), (std::vector<std::string>{"allpic.zip", "book_pic/20.jpg"}));
    EXPECT_FALSE(std::filesystem::exists(absolute));
    EXPECT_FALSE(std::filesystem::exists("/backslash-absolute.jpg"));
}

TEST_F(PageArchiveTest, unzip_entryThroughSymbolicLink_isNotWritten) {
    const std::filesystem::path outside = m_temp.path() / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(m_folder);
    // book_pic/link points outside, so an entry named link/x.jpg would be written through it if
    // links inside the target were followed.
    std::filesystem::create_directory_symlink(outside, m_folder / "link");
    writeZip(m_archive,
             {fileEntry("link/x.jpg", textBytes("through the link")), fileEntry("2.jpg", textBytes("2"))});

    EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Done);

    // Nothing goes through the link, yet the unzip keeps going and writes 2.jpg.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(fileBytes(m_folder / "2.jpg"), textBytes("2"));
}

TEST_F(PageArchiveTest, unzip_truncatedArchive_failsAndKeepsExistingImages) {
    writeZip(m_archive,
             {fileEntry("20.jpg", randomBytes(30000, 4)), fileEntry("22.jpg", randomBytes(30000, 5))});
    Bytes bytes = fileBytes(m_archive);
    std::filesystem::create_directory(m_folder);
    putFile(m_folder / "20.jpg", textBytes("from an earlier run"));
    // The three cuts are 10 bytes short of the end (which breaks the central directory), half the
    // archive, and just the first 4 bytes.
    for (const std::size_t size : {bytes.size() - 10, bytes.size() / 2, std::size_t{4}}) {
        putFile(m_archive, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Failed) << size;
        // In every case no entry is written, 22.jpg never appears, and the earlier 20.jpg keeps
        // its old bytes.
        EXPECT_EQ(filesBelow(m_folder), std::vector<std::string>{"20.jpg"});
        EXPECT_EQ(fileBytes(m_folder / "20.jpg"), textBytes("from an earlier run"));
    }
}

// Offset of an entry's data in the archive: behind its local header, name and extra field.
std::size_t entryDataOffset(const Bytes& zip, std::string_view name) {
    // The ZIP local file header signature. The explicit length 4 keeps the string exactly those
    // four bytes.
    const std::string header = std::string("PK\x03\x04", 4);
    // Scans every offset rather than walking from header to header. The fixed part of a local
    // header is 30 bytes, so at + 30 bounds each read of its length fields.
    for (std::size_t at = 0; at + 30 < zip.size(); ++at) {
        if (!std::equal(header.begin(), header.end(), zip.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        // Both lengths are little-endian 16-bit values at header offsets 26 and 28; for example,
        // bytes 0x06 0x00 give 6, the length of "20.jpg".
        const std::size_t nameLength = zip[at + 26] | (zip[at + 27] << 8);
        const std::size_t extraLength = zip[at + 28] | (zip[at + 29] << 8);
        // A signature that happens to appear inside compressed data is rejected here, because the
        // name after it will not match.
        if (std::string_view(reinterpret_cast<const char*>(&zip[at + 30]), nameLength) == name)
            return at + 30 + nameLength + extraLength;
    }
    // 0 means not found: a real data offset is at least 30, so callers can assert it is nonzero.
    return 0;
}

TEST_F(PageArchiveTest, unzip_damagedEntryData_stopsAndKeepsImagesWrittenBefore) {
    // Random bytes deflate to stored blocks, so a flipped byte shows only in the CRC; text deflates to
    // Huffman codes, where a flipped byte usually breaks the stream itself.
    const std::vector<ZipEntry> entries = {
        fileEntry("20.jpg", randomBytes(40000, 6)),
        fileEntry("22.jpg", randomBytes(40000, 7)),
        fileEntry("24.jpg",
                  textBytes(std::string(30000, 'x') + "some text to compress" + std::string(30000, 'y'))),
        fileEntry("26.jpg", randomBytes(40000, 8)),
    };
    writeZip(m_archive, entries);
    const Bytes good = fileBytes(m_archive);

    for (const std::string damaged : {"22.jpg", "24.jpg"}) {
        SCOPED_TRACE(damaged);
        // Each damaged entry starts from a fresh folder holding only its earlier image.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directory(m_folder);
        putFile(m_folder / damaged, textBytes("the image of an earlier run"));
        Bytes bad = good;
        const std::size_t data = entryDataOffset(bad, damaged);
        ASSERT_NE(data, 0u);
        for (std::size_t i = 0; i < 4; ++i)
            bad[data + 20 + i] ^= 0x5A;
        putFile(m_archive, bad);

        testing::CapturedFailures captured;
        EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Failed);
        const std::vector<testing::FailureLine> lines = captured.take();
        // The failed unzip leaves exactly one line, and that line names the damaged entry.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find(damaged + " is damaged"), std::string::npos) << lines[0].text;

        // Entries before the damaged one stay written: 20.jpg always, and 22.jpg too when 24.jpg
        // is the damaged one.
        EXPECT_EQ(fileBytes(m_folder / "20.jpg"), entries[0].data);
        if (damaged == "24.jpg") {
            EXPECT_EQ(fileBytes(m_folder / "22.jpg"), entries[1].data);
        }
        // The damaged entry does not overwrite the earlier file of the same name.
        EXPECT_EQ(fileBytes(m_folder / damaged), textBytes("the image of an earlier run"));
        // The unzip stops at the first damaged entry, so 26.jpg, which comes after it, is never
        // written.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "26.jpg"));
        // 22 damaged: 20.jpg and the old 22.jpg, so 2 files. 24 damaged: 20, 22 and the old 24, so
        // 3 files. A left-over temporary file would add one.
        EXPECT_EQ(filesBelow(m_folder).size(), damaged == "22.jpg" ? 2u : 3u) << "no temporary file is left";
    }
}

TEST_F(PageArchiveTest, unzip_entryShorterThanItsRecordedSize_fails) {
    // A deflate stream that ends before the recorded size passes minizip's own CRC check.
    const Bytes content = textBytes("hello, page");
    // 256 bytes is ample room for the 11 input bytes, so a single deflate call with Z_FINISH can
    // finish the stream.
    Bytes compressed(256);
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib header or trailer, which is the form ZIP
    // stores.
    ASSERT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    stream.next_in = const_cast<unsigned char*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = compressed.data();
    stream.avail_out = static_cast<uInt>(compressed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    compressed.resize(stream.total_out);
    deflateEnd(&stream);

    zipFile zip = zipOpen64(m_archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    // The final 1 opens the entry in raw mode, so minizip stores the prepared stream as given
    // instead of compressing it again.
    ASSERT_EQ(zipOpenNewFileInZip2(zip, "short.jpg", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, compressed.data(), static_cast<unsigned>(compressed.size())), ZIP_OK);
    // The CRC is computed over the real 11 bytes, so the CRC check alone passes.
    const uLong crc = crc32(0, content.data(), static_cast<uInt>(content.size()));
    // Records an uncompressed size of 111 while the stream inflates to only 11 bytes; the unzip
    // has to catch this size mismatch itself.
    ASSERT_EQ(zipCloseFileInZipRaw64(zip, content.size() + 100, crc), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

    EXPECT_EQ(unzipArchive(m_archive, m_folder), UnzipResult::Failed);
    // The short entry is not left on disk.
    EXPECT_TRUE(filesBelow(m_folder).empty());
}

// The run dir of the programs, with blanks and Chinese characters in its path.
class RunDirFixture : public ::testing::Test {
  protected:
    // The run directory lives in a fresh temp folder. setRunDirectory points the code under test
    // at it, and book_pic is created already for the tests that need it.
    void SetUp() override {
        ASSERT_FALSE(m_temp.path().empty());
        m_run = m_temp.path() / "点读 run dir";
        std::filesystem::create_directories(m_run / "book_pic");
        setRunDirectory(m_run);
    }
    // Resets the run directory so later tests do not use a folder that has been deleted.
    void TearDown() override { setRunDirectory({}); }

    // Writes made.zip in the temp folder, outside the run directory, and returns its bytes. Each
    // call overwrites that same file.
    Bytes archiveBytes(const std::vector<ZipEntry>& entries) {
        const std::filesystem::path zip = m_temp.path() / "made.zip";
        writeZip(zip, entries);
        return fileBytes(zip);
    }

    TempFolder m_temp;
    std::filesystem::path m_run;
};

// Two empty subclasses of the same fixture, so the tests report under separate suite names.
class PageArchiveUnpack : public RunDirFixture {};
class PageImage : public RunDirFixture {};

TEST_F(PageArchiveUnpack, unpackPageArchive_unpacksIntoBookPicAndKeepsArchive) {
    const std::vector<ZipEntry> entries = {fileEntry("20.jpg", randomBytes(5000, 9)),
                                           fileEntry("0.jpg", randomBytes(6000, 10))};
    const Bytes bytes = archiveBytes(entries);
    unpackPageArchive(bytes);
    // The bytes are kept as book_pic/allpic.zip next to the pages unpacked from them.
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "allpic.zip"), bytes);
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "20.jpg"), entries[0].data);
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "0.jpg"), entries[1].data);

    const std::vector<ZipEntry> second = {fileEntry("20.jpg", textBytes("replaced"))};
    const Bytes secondBytes = archiveBytes(second);
    // A second unpack replaces both allpic.zip and 20.jpg.
    unpackPageArchive(secondBytes);
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "allpic.zip"), secondBytes);
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "20.jpg"), textBytes("replaced"));
}

// The entries are read from the bytes in memory while allpic.zip is written: the folder ends as when they
// are read back from the written file.
TEST_F(PageArchiveUnpack, unpackPageArchive_fromMemory_writesWhatTheFileUnzipWrites) {
    ZipEntry stored = fileEntry("stored.jpg", randomBytes(30000, 12));
    stored.method = 0;
    std::vector<ZipEntry> entries = {
        fileEntry("20.jpg", randomBytes(150000, 13)),
        fileEntry("22.jpg", textBytes(std::string(80000, 'p') + "page")),
        stored,
        fileEntry("empty.jpg", {}),
        fileEntry("sub/24.jpg", randomBytes(9000, 14)),
        fileEntry("../escaped.jpg", textBytes("outside")),
        fileEntry("allpic.zip", textBytes("an entry of that name, stored later"))};
    // Adds twelve more pages, 30.jpg to 52.jpg, with sizes from 20000 up to 97000 bytes, so there
    // is enough work to spread over several workers.
    for (int i = 0; i < 12; ++i)
        entries.push_back(
            fileEntry(std::to_string(30 + 2 * i) + ".jpg", randomBytes(20000 + 7000 * i, 20 + i)));
    const Bytes bytes = archiveBytes(entries);
    const std::filesystem::path expected = m_temp.path() / "from file";
    const std::filesystem::path zip = m_temp.path() / "from file.zip";
    putFile(zip, bytes);
    // The reference result comes from unzipping the same bytes as a file; both worker counts below
    // must produce exactly this.
    ASSERT_EQ(unzipArchive(zip, expected), UnzipResult::Done);

    for (const unsigned workers : {1u, 6u}) {
        SCOPED_TRACE(workers);
        std::filesystem::remove_all(m_run / "book_pic");
        std::filesystem::create_directories(m_run / "book_pic");
        testing::CapturedFailures captured;
        // Runs with 1 worker and then with 6, so both the serial and the parallel paths are
        // compared against the file result.
        unpackPageArchive(bytes, workers);
        EXPECT_TRUE(captured.take().empty());
        // The same names on both sides, including allpic.zip, which the file unzip writes from the
        // entry of that name.
        ASSERT_EQ(filesBelow(m_run / "book_pic"), filesBelow(expected));
        for (const std::string& name : filesBelow(expected))
            EXPECT_EQ(fileBytes(m_run / "book_pic" / name), fileBytes(expected / name)) << name;
        // The entry named allpic.zip, written from the archive, replaces the saved copy of the
        // archive bytes.
        EXPECT_EQ(fileBytes(m_run / "book_pic" / "allpic.zip"),
                  textBytes("an entry of that name, stored later"));
        EXPECT_FALSE(std::filesystem::exists(m_run / "escaped.jpg"));
    }
}

TEST_F(PageArchiveUnpack, unpackPageArchive_missingBookPic_createsNothing) {
    // Without book_pic, the unpack neither creates it nor writes anything else into the run
    // directory, and no page can be read afterwards.
    std::filesystem::remove_all(m_run / "book_pic");
    unpackPageArchive(archiveBytes({fileEntry("20.jpg", textBytes("twenty"))}));
    EXPECT_FALSE(std::filesystem::exists(m_run / "book_pic"));
    EXPECT_TRUE(std::filesystem::is_empty(m_run));
    Bytes buffer;
    EXPECT_TRUE(readPageImage(buffer, "20").empty());
}

TEST_F(PageArchiveUnpack, unpackPageArchive_damagedBytes_leaveEarlierImages) {
    putFile(m_run / "book_pic" / "20.jpg", textBytes("earlier"));
    unpackPageArchive(textBytes("this is no archive"));
    // Bytes that are not an archive leave the earlier page untouched.
    EXPECT_EQ(fileBytes(m_run / "book_pic" / "20.jpg"), textBytes("earlier"));
}

// The unpack reports nothing to its caller; each failure leaves one line with the reason.
TEST_F(PageArchiveUnpack, unpackPageArchive_failures_leaveOneLineEachWithTheReason) {
    const Bytes good = archiveBytes({fileEntry("20.jpg", randomBytes(5000, 11))});
    struct Case {
        const char* name;
        bool bookPic;
        Bytes bytes;
        const char* reason; // empty: no line
    };
    Bytes damaged = good;
    const std::size_t data = entryDataOffset(damaged, "20.jpg");
    ASSERT_NE(data, 0u);
    for (std::size_t i = 0; i < 4; ++i)
        damaged[data + 20 + i] ^= 0x5A;
    // One case for each kind of failure, plus a good archive that must leave no line at all.
    const std::vector<Case> cases = {
        {"no book_pic folder", false, good, "cannot write the page archive"},
        {"not an archive", true, textBytes("this is no archive"), "not a ZIP archive"},
        {"a damaged entry", true, damaged, "20.jpg is damaged"},
        {"a good archive", true, good, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_run / "book_pic");
        // Only the first case runs without book_pic, so writing allpic.zip fails there.
        if (c.bookPic) std::filesystem::create_directories(m_run / "book_pic");
        testing::CapturedFailures captured;
        unpackPageArchive(c.bytes);
        const std::vector<testing::FailureLine> lines = captured.take();
        if (std::string_view(c.reason).empty()) {
            EXPECT_TRUE(lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // Each line is filed under the Unpack area, besides carrying its reason text.
        EXPECT_EQ(lines[0].area, FailureArea::Unpack) << c.name;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << c.name << ": " << lines[0].text;
    }
}

TEST_F(PageImage, readPageImage_existingPage_readsItAndKeepsIt) {
    const Bytes page72 = randomBytes(70000, 11);
    putFile(m_run / "book_pic" / "72.jpg", page72);
    Bytes buffer = textBytes("stale");
    // The page text "72" is read from book_pic/72.jpg. The bytes are both returned and left in the
    // buffer, replacing its stale contents rather than adding to them.
    const Bytes copy = readPageImage(buffer, "72");
    EXPECT_EQ(copy, page72);
    EXPECT_EQ(buffer, page72);
}

TEST_F(PageImage, readPageImage_missingEmptyOrEscapingPage_givesEmpty) {
    putFile(m_run / "book_pic" / "72.jpg", textBytes("page 72"));
    putFile(m_run / "secret.jpg", textBytes("outside book_pic"));
    std::filesystem::create_directories(m_run / "book_pic" / "sub");
    putFile(m_run / "book_pic" / "sub" / "72.jpg", textBytes("below book_pic"));
    // A missing page, an empty name, climbs with either separator, subfolder paths, "..", and "72"
    // followed by a NUL. That three-byte string must not be read as "72".
    const std::vector<std::string> pages = {"74",     "",        "..\\secret", "../secret",
                                            "sub/72", "sub\\72", "..",         std::string("72\0", 3)};
    for (const std::string& page : pages) {
        Bytes buffer = textBytes("stale");
        EXPECT_TRUE(readPageImage(buffer, page).empty()) << page;
        // A refusal also empties the buffer instead of leaving the stale bytes in it.
        EXPECT_TRUE(buffer.empty()) << page;
    }
}

TEST_F(PageImage, readPageImage_gbkPageText_readsUtf8FileName) {
    putFile(m_run / "book_pic" / "乗.jpg", textBytes("trail byte 0x5C"));
    Bytes buffer;
    // The page text is read as GBK and turned into the UTF-8 file name that the unpack writes.
    EXPECT_EQ(readPageImage(buffer, "\x81\x5C"), textBytes("trail byte 0x5C"));
}

TEST_F(PageImage, readPageImage_twoReads_bothCopiesStayValid) {
    putFile(m_run / "book_pic" / "40.jpg", textBytes("forty"));
    putFile(m_run / "book_pic" / "42.jpg", textBytes("forty-two"));
    Bytes buffer;
    // The returned copy is independent of the buffer: the second read changes the buffer but not
    // the first copy.
    const Bytes first = readPageImage(buffer, "40");
    const Bytes second = readPageImage(buffer, "42");
    EXPECT_EQ(first, textBytes("forty"));
    EXPECT_EQ(second, textBytes("forty-two"));
    EXPECT_EQ(buffer, textBytes("forty-two"));
}

// The player reads pages while the background unpack rewrites them: a page reads as missing or whole.
TEST_F(PageImage, readPageImage_duringUnpack_neverGivesPartOfAnImage) {
    constexpr int kEntries = 24;
    std::vector<ZipEntry> versionA;
    std::vector<ZipEntry> versionB;
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = std::to_string(2 * i) + ".jpg";
        // Version A grows from 200000 bytes and version B shrinks from 250000, so the two versions
        // of a page always differ in size, and a mix of old and new bytes can match neither.
        versionA.push_back(fileEntry(name, randomBytes(200000 + 1000 * i, 100 + i)));
        versionB.push_back(fileEntry(name, randomBytes(250000 - 1000 * i, 200 + i)));
    }
    const Bytes archiveA = archiveBytes(versionA);
    const Bytes archiveB = archiveBytes(versionB);

    std::atomic<bool> done = false;
    // Eight rounds alternate A and B, starting with A, each one rewriting all 24 pages.
    std::thread unpacker([&] {
        for (int round = 0; round < 8; ++round)
            unpackPageArchive(round % 2 ? archiveB : archiveA);
        done = true;
    });
    int wholeReads = 0;
    int broken = 0;
    Bytes buffer;
    // Reads keep going until the unpacker is done, and then on to the end of the current pass over
    // the pages.
    for (int i = 0; !done || i % kEntries != 0; ++i) {
        const int entry = i % kEntries;
        const Bytes copy = readPageImage(buffer, std::to_string(2 * entry));
        // A missing page is an allowed outcome; only a partial image counts as broken.
        if (copy.empty()) continue;
        if (copy == versionA[static_cast<std::size_t>(entry)].data ||
            copy == versionB[static_cast<std::size_t>(entry)].data)
            ++wholeReads;
        else
            ++broken;
    }
    unpacker.join();
    EXPECT_EQ(broken, 0);
    EXPECT_GT(wholeReads, 0);
    // 24 pages plus allpic.zip: no temporary file is left after the last round.
    EXPECT_EQ(filesBelow(m_run / "book_pic").size(), static_cast<std::size_t>(kEntries + 1));
}

// readArchiveEntry reads what the unpack would have written to the top of the folder.
TEST_F(PageArchiveTest, readArchiveEntry_namesAsUnpacked_readTopLevelFilesOnly) {
    ZipEntry gbk = fileEntry("\x81\x5C.jpg", textBytes("gbk name"));
    ZipEntry utf8 = fileEntry("封面.jpg", textBytes("utf-8 name"));
    utf8.flag = kUtf8Flag;
    ZipEntry stored = fileEntry("stored.jpg", randomBytes(3000, 21));
    stored.method = 0;
    const std::vector<ZipEntry> entries = {fileEntry("40.jpg", textBytes("first forty")),
                                           gbk,
                                           utf8,
                                           stored,
                                           fileEntry("sub/42.jpg", textBytes("below")),
                                           fileEntry("..\\44.jpg", textBytes("climbing")),
                                           fileEntry("46.jpg/", {}),
                                           fileEntry("40.jpg", textBytes("later forty")),
                                           fileEntry("empty.jpg", {})};
    writeZip(m_archive, entries);
    const Bytes archive = fileBytes(m_archive);

    // The cases are: a duplicate name, where the later entry wins; the GBK name matched by its
    // UTF-8 form; a flagged UTF-8 name; a stored entry; then names that must give nothing: a
    // subfolder entry, asked for with or without its folder, a climbing name, a directory entry,
    // an empty file, an absent name and an empty name.
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"40.jpg", textBytes("later forty")}, // the later of two, as on disk after an unpack
        {"乗.jpg", textBytes("gbk name")},
        {"封面.jpg", textBytes("utf-8 name")},
        {"stored.jpg", stored.data},
        {"42.jpg", {}},
        {"sub/42.jpg", {}},
        {"44.jpg", {}},
        {"46.jpg", {}},
        {"empty.jpg", {}},
        {"missing.jpg", {}},
        {"", {}},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(readArchiveEntry(archive, name), expected) << name;
}

TEST_F(PageArchiveTest, readArchiveEntry_damagedArchive_givesEmpty) {
    const Bytes data = randomBytes(40000, 22);
    writeZip(m_archive, {fileEntry("20.jpg", data), fileEntry("22.jpg", randomBytes(40000, 23))});
    const Bytes good = fileBytes(m_archive);
    // First checks that the entry reads from the undamaged bytes, so the empty results below come
    // from the damage alone.
    ASSERT_EQ(readArchiveEntry(good, "20.jpg"), data);

    Bytes flipped = good;
    const std::size_t offset = entryDataOffset(flipped, "20.jpg");
    ASSERT_NE(offset, 0u);
    for (std::size_t i = 0; i < 4; ++i)
        flipped[offset + 20 + i] ^= 0x5A;
    // Half the archive cuts into the data of the second entry.
    const Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // Dropping the last 30 bytes removes the whole end-of-central-directory record, which is 22
    // bytes when there is no comment.
    const Bytes noCentralDirectory(good.begin(),
                                   good.begin() + static_cast<std::ptrdiff_t>(good.size() - 30));
    for (const Bytes& bad :
         {flipped, truncated, noCentralDirectory, textBytes("PK\x03\x04 no archive"), Bytes{}})
        EXPECT_TRUE(readArchiveEntry(bad, "20.jpg").empty());
}

class PageImageFallback : public RunDirFixture {
  protected:
    void TearDown() override {
        // Clears the fallback before the base fixture resets the run directory, so no archive
        // carries over into the next test.
        setPageImageFallback({});
        RunDirFixture::TearDown();
    }
};

TEST_F(PageImageFallback, readPageImage_fileMissing_readsPageFromArchive) {
    const std::vector<ZipEntry> entries = {
        fileEntry("40.jpg", randomBytes(9000, 24)), fileEntry("\x81\x5C.jpg", textBytes("gbk page")),
        fileEntry("sub/42.jpg", textBytes("below")), fileEntry("secret.jpg", textBytes("not a page text"))};
    const Bytes archive = archiveBytes(entries);
    unpackPageArchive(archive);
    setPageImageFallback(archive);

    putFile(m_run / "book_pic" / "40.jpg", textBytes("the file wins while it is there"));
    Bytes buffer;
    // While the file exists, it is read in place of the archive's entry.
    EXPECT_EQ(readPageImage(buffer, "40"), textBytes("the file wins while it is there"));

    std::filesystem::remove(m_run / "book_pic" / "40.jpg");
    std::filesystem::remove(m_run / "book_pic" / "乗.jpg");
    // With the file gone, the entry comes from the archive, into the buffer as well.
    EXPECT_EQ(readPageImage(buffer, "40"), entries[0].data);
    EXPECT_EQ(buffer, entries[0].data);
    EXPECT_EQ(readPageImage(buffer, "\x81\x5C"), textBytes("gbk page"));

    // The refusals stand: nothing outside the top of the archive, as nothing outside book_pic.
    for (const std::string page : {"74", "", "sub/42", "sub\\42", "../secret", "..\\secret", ".."}) {
        EXPECT_TRUE(readPageImage(buffer, page).empty()) << page;
        EXPECT_TRUE(buffer.empty()) << page;
    }

    setPageImageFallback({});
    // Once the fallback is cleared, the removed page cannot be read any more.
    EXPECT_TRUE(readPageImage(buffer, "40").empty());
}

// The hand-over: the tool has unpacked its pages, then the player's clean-up empties book_pic; every page
// still reads whole.
TEST_F(PageImageFallback, readPageImage_afterCleanUp_readsEveryPage) {
    std::vector<ZipEntry> entries;
    // Pages 0, 2, up to 72: 37 entries, where page p is at index p / 2.
    for (int page = 0; page <= 72; page += 2)
        entries.push_back(fileEntry(std::to_string(page) + ".jpg", randomBytes(20000, 400 + page)));
    const Bytes archive = archiveBytes(entries);
    unpackPageArchive(archive);
    setPageImageFallback(archive);
    // The clean-up has to delete something and leave book_pic empty, so every read below must come
    // from the fallback archive.
    ASSERT_GT(cleanPageFolder(m_run / "book_pic").deleted, 0);
    ASSERT_TRUE(filesBelow(m_run / "book_pic").empty());

    Bytes buffer;
    for (int page = 0; page <= 72; page += 2)
        EXPECT_EQ(readPageImage(buffer, std::to_string(page)),
                  entries[static_cast<std::size_t>(page / 2)].data)
            << page;
}

} // namespace
} // namespace zorvel
