#pragma once

#include "common/files.h"

#include <string_view>

namespace zorvel {

// Reads run dir + "\book_pic\" + pageText + ".jpg" whole, replaces pageImageBytes with it (empty when it
// cannot be read) and returns the caller's own copy. Safe while the background unpack runs: a page being
// written reads as missing, never half-written.
Bytes readPageImage(Bytes& pageImageBytes, std::string_view pageText);

} // namespace zorvel
