#pragma once

#include "common/files.h"

#include <string_view>

namespace zorvel {

// Reads run dir + "\book_pic\" + pageText + ".jpg" whole, replaces pageImageBytes with it (empty when it
// cannot be read) and returns the caller's own copy. Safe while the background unpack runs: a page not yet
// unpacked reads as missing, a page being replaced reads whole (old or new), never half-written.
// A page text that is empty or holds '/', '\' or ".." reads nothing: only files directly in book_pic are
// read.
Bytes readPageImage(Bytes& pageImageBytes, std::string_view pageText);

} // namespace zorvel
