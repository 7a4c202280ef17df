// The authoring tool for bench_tool_startup: toolEntry itself, on the archive in the file named by
// ZORVEL_BENCH_ARCHIVE (mapped read-only, as the embedded archive lies in the program file) or, without
// it, on the archive the program carries.

#include "authoring/tool_entry.h"
#include "common/page_archive.h"

#include <cstdlib>
#include <span>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::span<const unsigned char> mapArchive(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    void* bytes = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED) return {};
    return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(info.st_size)};
}

} // namespace

int main(int argc, char* argv[]) {
    std::span<const unsigned char> archive = zorvel::embeddedPageArchive();
    if (const char* file = std::getenv("ZORVEL_BENCH_ARCHIVE")) archive = mapArchive(file);
    return zorvel::toolEntry(argc, argv, archive);
}
