#pragma once

#include "common/files.h"

#include <span>
#include <string_view>

namespace zorvel {

// Reads run dir + "\book_pic\" + pageText + ".jpg" whole, replaces pageImageBytes with it (empty when it
// cannot be read) and returns the caller's own copy. Safe while the background unpack runs: a page not yet
// unpacked reads as missing, a page being replaced reads whole (old or new), never half-written.
// A page text that is empty or holds '/', '\' or ".." reads nothing: only files directly in book_pic are
// read.
// When the file cannot be read and a fallback archive is set, the page's entry of that archive is read
// instead (readArchiveEntry), so a page deleted by the player's clean-up still shows.
Bytes readPageImage(Bytes& pageImageBytes, std::string_view pageText);

// Sets the page archive that readPageImage falls back to; an empty span sets none (the default). Set once at
// start-up, before the first read, by a program whose images may be deleted while it runs (the authoring
// tool, started by the player just before the player's clean-up empties book_pic). The bytes must stay
// valid until the fallback is replaced: embeddedPageArchive() lives as long as the program.
void setPageImageFallback(std::span<const unsigned char> archive);

} // namespace zorvel
