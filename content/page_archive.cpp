#include "common/page_archive.h"

#include <cstddef>
#include <cstdint>

// Defined by page_archive.S: the archive bytes and their count.
extern "C" const unsigned char zorvel_page_archive_data[];
extern "C" const std::uint64_t zorvel_page_archive_size;

namespace zorvel {

std::span<const unsigned char> embeddedPageArchive() {
    return {zorvel_page_archive_data, static_cast<std::size_t>(zorvel_page_archive_size)};
}

void releaseEmbeddedPageArchive() {
    releaseMappedArchive(embeddedPageArchive());
}

} // namespace zorvel
