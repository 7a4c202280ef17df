#pragma once
// The page folder book_pic: the lock that orders unpacking into it against emptying it, and the clean-up
// that empties it when the player closes.
//
// Both programs unpack their page archive into book_pic while they start; the player empties it when it
// closes, in a separate process that may run on after the player (and, at a hand-over, while the
// authoring tool unpacks its own copy). Whoever writes page images holds PageFolderLock for the whole
// unpack, and the clean-up takes the same lock before it deletes, so it never runs while an unpack still
// writes: the folder ends either with a complete set of images or with none.

#include <chrono>
#include <filesystem>
#include <string_view>

namespace zorvel {

// An advisory lock (flock) on the folder itself, shared by every process that unpacks into it or empties
// it. The kernel drops it when the holder's process ends, however it ends, so a crashed holder never
// blocks the next one. Move-only; released when destroyed.
class PageFolderLock {
  public:
    PageFolderLock() = default;
    ~PageFolderLock();
    PageFolderLock(PageFolderLock&& other) noexcept;
    PageFolderLock& operator=(PageFolderLock&& other) noexcept;
    PageFolderLock(const PageFolderLock&) = delete;
    PageFolderLock& operator=(const PageFolderLock&) = delete;

    // Waits up to timeout for the lock of folder. A missing folder, or one that is a symbolic link, gives a
    // lock that is not held; so does a timeout (the caller goes on unlocked rather than hang).
    static PageFolderLock acquire(const std::filesystem::path& folder, std::chrono::milliseconds timeout);

    bool held() const { return m_fd >= 0; }
    void release();

  private:
    explicit PageFolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// How long an unpack waits for a clean-up that is deleting (a few milliseconds in practice).
inline constexpr std::chrono::milliseconds kUnpackLockWait{5000};
// How long the clean-up waits for an unpack that is writing before it deletes anyway.
inline constexpr std::chrono::milliseconds kCleanupLockWait{60000};

// The lock of run dir + "\book_pic\", taken by a program before it starts unpacking its page archive and
// held until the unpack has written its last file.
PageFolderLock lockPageFolder(std::chrono::milliseconds timeout = kUnpackLockWait);

struct PageFolderCleanup {
    bool folderOpened = false; // false: missing, not a folder, or a symbolic link; nothing was deleted
    bool lockWasHeld = false;  // false: the wait for an unpack timed out and the deletion went on anyway
    int deleted = 0;
    int kept = 0; // entries left: sub-folders, hidden names, read-only files, sockets, devices, FIFOs
};

// Deletes every file directly in folder once its lock is free (waiting at most lockTimeout).
// Kept: sub-folders and everything below them; names beginning with '.' (hidden); regular files the
// current user may not write by their permission bits, also when the user is root (read-only); anything
// that is not a regular file or a symbolic link (the nearest thing to system files here).
// A symbolic link directly in the folder is removed as a name of the folder; its target, wherever it
// lies, is never opened, followed or deleted. A folder that is itself a symbolic link is not emptied, so
// nothing outside it is ever deleted. Failures are not reported beyond the counts.
PageFolderCleanup cleanPageFolder(const std::filesystem::path& folder,
                                  std::chrono::milliseconds lockTimeout = kCleanupLockWait);

// The clean-up program that the player ships in its run directory; it takes the folder to empty as its
// only argument and runs cleanPageFolder on it.
inline constexpr std::string_view kCleanupProgram = "\\dlls\\clean_book_pic";

// Starts the clean-up program of runDir on runDir + "\book_pic" as a detached process (its own session,
// no window, no terminal) and returns at once; the deletion goes on after the player has ended. False
// when the program cannot be started; nobody reports that.
bool startCleanupProcess(const std::filesystem::path& runDir);

} // namespace zorvel
