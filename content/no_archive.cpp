/*
 * Provides the embedded page archive as an empty span, so no archive bytes exist.
 */
#include "common/page_archive.h"

namespace zorvel {
std::span<const unsigned char> embeddedPageArchive() { return {}; }
} // namespace zorvel
