// The page folder's clean-up and its lock against a running unpack.
#include "archive_test_support.h"
#include "zip_test_support.h"

#include "common/page_archive.h"
#include "common/page_folder.h"
#include "common/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Every refusal of a lock without waiting (LOCK_NB) in this test program, counted: a test learns from it
// that the clean-up has tried the folder's lock and found it held, without sleeping for it.
struct LockRefusals {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

LockRefusals& lockRefusals() {
    static LockRefusals refusals;
    return refusals;
}

int lockRefusalCount() {
    LockRefusals& refusals = lockRefusals();
    const std::lock_guard lock(refusals.mutex);
    return refusals.count;
}

// True once the count has passed before; false when it has not within the timeout.
bool awaitLockRefusal(int before, std::chrono::seconds timeout) {
    LockRefusals& refusals = lockRefusals();
    std::unique_lock lock(refusals.mutex);
    return refusals.changed.wait_for(lock, timeout, [&] { return refusals.count > before; });
}

} // namespace

// Stands in for the C library's flock in this test program (the code under test is linked into it): the
// same system call, and a refusal counted.
extern "C" int flock(int fd, int operation) noexcept {
    const int result = static_cast<int>(::syscall(SYS_flock, fd, operation));
    const int error = errno;
    if (result != 0 && error == EWOULDBLOCK) {
        LockRefusals& refusals = lockRefusals();
        {
            const std::lock_guard lock(refusals.mutex);
            ++refusals.count;
        }
        refusals.changed.notify_all();
    }
    errno = error;
    return result;
}

namespace zorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::fileBytes;
using testing::fileEntry;
using testing::putFile;
using testing::randomBytes;
using testing::TempFolder;
using testing::textBytes;
using testing::writeZip;
using testing::ZipEntry;

// Names directly in folder, sorted, with a trailing '/' on folders (not followed through links).
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && !entry.is_symlink(error)) name += '/';
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool holdsRegularFile(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && !entry.is_symlink(error)) return true;
    return false;
}

bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A run directory ("点读 run") whose book_pic holds what a user may find there besides the page images,
// and a folder beside it that links from book_pic point to.
class PageFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.path().empty());
        m_run = m_temp.path() / "点读 run";
        m_book = m_run / "book_pic";
        m_outside = m_temp.path() / "outside";
        fs::create_directories(m_book / "sub");
        fs::create_directories(m_outside / "deeper");
        setRunDirectory(m_run);
    }
    void TearDown() override { setRunDirectory({}); }

    void fillBookPic() {
        putFile(m_book / "0.jpg", textBytes("cover"));
        putFile(m_book / "72.jpg", textBytes("page 72"));
        putFile(m_book / "allpic.zip", textBytes("archive"));
        putFile(m_book / "sub" / "inner.jpg", textBytes("below"));
        putFile(m_book / ".hidden.jpg", textBytes("hidden"));
        putFile(m_book / "readonly.jpg", textBytes("read-only"));
        fs::permissions(m_book / "readonly.jpg",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        putFile(m_outside / "target.jpg", textBytes("outside"));
        putFile(m_outside / "deeper" / "2.jpg", textBytes("outside too"));
        fs::create_symlink(m_outside / "target.jpg", m_book / "link.jpg");
        fs::create_symlink(m_outside, m_book / "linked folder");
        ASSERT_EQ(::mkfifo((m_book / "pipe").c_str(), 0666), 0);
    }

    // What must be left after any clean-up of the filled folder.
    const std::vector<std::string> m_kept = {".hidden.jpg", "pipe", "readonly.jpg", "sub/"};
    bool onlyKeptEntriesLeft() const { return entriesOf(m_book) == m_kept; }
    void expectOnlyKeptEntries() {
        EXPECT_EQ(entriesOf(m_book), m_kept);
        EXPECT_EQ(fileBytes(m_book / "sub" / "inner.jpg"), textBytes("below"));
        EXPECT_EQ(fileBytes(m_outside / "target.jpg"), textBytes("outside"));
        EXPECT_EQ(fileBytes(m_outside / "deeper" / "2.jpg"), textBytes("outside too"));
    }

    // Puts the clean-up program where the player finds it in its run directory.
    void installCleanupProgram() {
#ifdef ZORVEL_CLEANUP_PROGRAM
        fs::create_directories(m_run / "dlls");
        fs::copy_file(ZORVEL_CLEANUP_PROGRAM, m_run / "dlls" / "clean_book_pic");
#endif
    }

    TempFolder m_temp{"zorvel-page-folder"};
    fs::path m_run;
    fs::path m_book;
    fs::path m_outside;
};

TEST_F(PageFolderTest, clean_filledFolder_deletesFilesAndLinksButKeepsTheRest) {
    fillBookPic();
    const PageFolderCleanup result = cleanPageFolder(m_book);
    EXPECT_TRUE(result.folderOpened);
    EXPECT_TRUE(result.lockWasHeld);
    EXPECT_EQ(result.deleted, 5); // 0.jpg, 72.jpg, allpic.zip and the two links
    EXPECT_EQ(result.kept, 4);
    expectOnlyKeptEntries();
}

TEST_F(PageFolderTest, clean_folderThatIsALinkOrMissing_deletesNothing) {
    putFile(m_outside / "target.jpg", textBytes("outside"));
    const fs::path linkedRun = m_temp.path() / "linked run";
    fs::create_directories(linkedRun);
    fs::create_symlink(m_outside, linkedRun / "book_pic");
    for (const fs::path& folder : {linkedRun / "book_pic", linkedRun / "book_pic" / "", m_run / "missing",
                                   m_outside / "target.jpg", fs::path()}) {
        const PageFolderCleanup result = cleanPageFolder(folder, 0ms);
        EXPECT_FALSE(result.folderOpened) << folder;
        EXPECT_EQ(result.deleted, 0) << folder;
    }
    EXPECT_EQ(fileBytes(m_outside / "target.jpg"), textBytes("outside"));
}

TEST_F(PageFolderTest, clean_whileLockHeld_waitsForItsRelease) {
    fillBookPic();
    PageFolderLock unpacking = lockPageFolder(0ms);
    ASSERT_TRUE(unpacking.held());
    // A second holder in the same process is refused too: the lock belongs to the open folder.
    EXPECT_FALSE(lockPageFolder(0ms).held());

    const int refusedBefore = lockRefusalCount();
    PageFolderCleanup result;
    std::thread cleaner([&] { result = cleanPageFolder(m_book); });
    // Once the clean-up has found the lock held it waits, however late its thread started.
    EXPECT_TRUE(awaitLockRefusal(refusedBefore, 10s)) << "the clean-up never tried the lock";
    EXPECT_TRUE(fs::exists(m_book / "0.jpg")) << "deleted while the lock was held";
    unpacking.release();
    cleaner.join();
    EXPECT_TRUE(result.lockWasHeld);
    expectOnlyKeptEntries();
}

TEST_F(PageFolderTest, clean_lockNeverReleased_deletesAfterItsTimeout) {
    fillBookPic();
    const PageFolderLock stuck = lockPageFolder(0ms);
    ASSERT_TRUE(stuck.held());
    const PageFolderCleanup result = cleanPageFolder(m_book, 50ms);
    EXPECT_FALSE(result.lockWasHeld);
    expectOnlyKeptEntries();
}

TEST_F(PageFolderTest, lock_folderThatIsALink_isNotHeld) {
    fs::remove_all(m_book);
    fs::create_symlink(m_outside, m_book);
    EXPECT_FALSE(lockPageFolder(0ms).held());
}

TEST_F(PageFolderTest, startCleanupProcess_withoutProgram_givesFalse) {
    fillBookPic();
    EXPECT_FALSE(startCleanupProcess(m_run));
    EXPECT_TRUE(fs::exists(m_book / "0.jpg"));
}

#ifdef ZORVEL_CLEANUP_PROGRAM

TEST_F(PageFolderTest, cleanupProcess_emptiesBookPicOfTheRunDirectory) {
    fillBookPic();
    installCleanupProgram();
    ASSERT_TRUE(startCleanupProcess(m_run));
    pollUntil([&] { return onlyKeptEntriesLeft(); });
    expectOnlyKeptEntries();
}

// The unpack holds the lock from before its first image to after its last; a clean-up started in the
// middle deletes only once it is done, so no image is left behind.
TEST_F(PageFolderTest, cleanupProcess_startedDuringUnpack_leavesNoImage) {
    installCleanupProgram();
    std::vector<ZipEntry> entries;
    for (int page = 0; page <= 72; page += 2)
        entries.push_back(fileEntry(std::to_string(page) + ".jpg", randomBytes(150000, 300 + page)));
    const fs::path zip = m_temp.path() / "made.zip";
    writeZip(zip, entries);
    const Bytes archive = fileBytes(zip);

    auto lock = std::make_shared<PageFolderLock>(lockPageFolder());
    ASSERT_TRUE(lock->held());
    std::thread unpacker([lock, &archive] {
        unpackPageArchive(archive);
        lock->release();
    });
    ASSERT_TRUE(pollUntil([&] { return holdsRegularFile(m_book); }));
    const bool started = startCleanupProcess(m_run);
    unpacker.join();
    ASSERT_TRUE(started);
    EXPECT_TRUE(pollUntil([&] { return !holdsRegularFile(m_book); })) << entriesOf(m_book).size() << " left";
}

// The clean-up runs on after its starter and the starter's whole process group were killed.
TEST_F(PageFolderTest, cleanupProcess_outlivesItsKilledStarter) {
    fillBookPic();
    installCleanupProgram();
    PageFolderLock holdBack = lockPageFolder(0ms);
    ASSERT_TRUE(holdBack.held());

    const fs::path marker = m_temp.path() / "started.txt";
    posix_spawnattr_t attributes;
    ASSERT_EQ(posix_spawnattr_init(&attributes), 0);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const std::string starter = ZORVEL_CLEANUP_STARTER;
    const std::string run = m_run.string();
    const std::string markerText = marker.string();
    char* argv[] = {const_cast<char*>(starter.c_str()), const_cast<char*>(run.c_str()),
                    const_cast<char*>(markerText.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, starter.c_str(), nullptr, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);

    const bool reported = pollUntil([&] { return fs::exists(marker); });
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(reported);
    ASSERT_EQ(fileBytes(marker), textBytes("started=1\n"));
    EXPECT_TRUE(fs::exists(m_book / "0.jpg")) << "the clean-up did not wait for the lock";

    holdBack.release();
    pollUntil([&] { return onlyKeptEntriesLeft(); });
    expectOnlyKeptEntries();
}

#endif

} // namespace
} // namespace zorvel
