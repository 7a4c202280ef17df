#include "common/page_folder.h"

#include "common/paths.h"
#include "common/posix_file.h"
#include "common/process.h"

#include <cerrno>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {

namespace {

using detail::UniqueFd;

constexpr std::chrono::milliseconds kLockPoll{10};

// "book_pic/" would make the kernel follow a symbolic link named book_pic; the name without the slash
// lets O_NOFOLLOW refuse it.
std::filesystem::path withoutTrailingSeparator(const std::filesystem::path& folder) {
    std::string text = folder.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

int openFolderNoFollow(const std::filesystem::path& folder) {
    const std::filesystem::path name = withoutTrailingSeparator(folder);
    if (name.empty()) return -1;
    return ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Polls instead of blocking in flock so that the wait has an end.
bool waitForLock(int fd, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLockPoll);
    }
}

bool isMember(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

// The permission bits of the user's class decide; root's power to write anyway does not make a
// read-only file writable here.
bool userMayWrite(const struct stat& info) {
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (isMember(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

bool isDeletable(int folderFd, const char* name) {
    if (name[0] == '.') return false; // hidden, and "." and ".."
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(info.st_mode)) return true; // the link itself; its target is never looked at
    return S_ISREG(info.st_mode) && userMayWrite(info);
}

} // namespace

PageFolderLock::~PageFolderLock() {
    release();
}

PageFolderLock::PageFolderLock(PageFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

PageFolderLock& PageFolderLock::operator=(PageFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

PageFolderLock PageFolderLock::acquire(const std::filesystem::path& folder,
                                       std::chrono::milliseconds timeout) {
    const int fd = openFolderNoFollow(folder);
    if (fd < 0) return PageFolderLock();
    if (!waitForLock(fd, timeout)) {
        ::close(fd);
        return PageFolderLock();
    }
    return PageFolderLock(fd);
}

void PageFolderLock::release() {
    // Closing the only descriptor of the open file description drops the flock.
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

PageFolderLock lockPageFolder(std::chrono::milliseconds timeout) {
    return PageFolderLock::acquire(contentPath("\\book_pic"), timeout);
}

PageFolderCleanup cleanPageFolder(const std::filesystem::path& folder,
                                  std::chrono::milliseconds lockTimeout) {
    PageFolderCleanup result;
    UniqueFd folderFd(openFolderNoFollow(folder));
    if (!folderFd.valid()) return result;
    result.folderOpened = true;
    // Held on this descriptor until it is closed at the end, after the last deletion.
    result.lockWasHeld = waitForLock(folderFd.get(), lockTimeout);

    // The listing gets a descriptor of its own; names are deleted relative to the folder that was opened
    // (and locked), so a path swapped for a link meanwhile leads nowhere else.
    const int listingFd = ::fcntl(folderFd.get(), F_DUPFD_CLOEXEC, 0);
    if (listingFd < 0) return result;
    DIR* listing = ::fdopendir(listingFd);
    if (!listing) {
        ::close(listingFd);
        return result;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);

    // Deleting after the listing keeps readdir from skipping or repeating names.
    for (const std::string& name : names) {
        // unlinkat without AT_REMOVEDIR never removes a folder, even one swapped in since the check.
        if (isDeletable(folderFd.get(), name.c_str()) && ::unlinkat(folderFd.get(), name.c_str(), 0) == 0)
            ++result.deleted;
        else
            ++result.kept;
    }
    return result;
}

bool startCleanupProcess(const std::filesystem::path& runDir) {
    return 0 < startDetachedProgram(contentPath(runDir, kCleanupProgram),
                                    {contentPath(runDir, "\\book_pic").string()});
}

} // namespace zorvel
