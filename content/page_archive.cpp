#include "common/page_archive.h"

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

// Defined by page_archive.S: the archive bytes and their count.
extern "C" const unsigned char zorvel_page_archive_data[];
extern "C" const std::uint64_t zorvel_page_archive_size;

namespace zorvel {

std::span<const unsigned char> embeddedPageArchive() {
    return {zorvel_page_archive_data, static_cast<std::size_t>(zorvel_page_archive_size)};
}

void releaseEmbeddedPageArchive() {
    // Whole pages inside the archive only: the pages at its two ends may hold other read-only data. The
    // archive lies in the program file's read-only mapping, which is never written, so dropping its pages
    // loses nothing.
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(zorvel_page_archive_data);
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(zorvel_page_archive_size);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace zorvel
