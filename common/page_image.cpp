#include "common/page_image.h"

#include "common/page_archive.h"
#include "common/paths.h"
#include "common/text.h"

#include <mutex>
#include <string>

namespace zorvel {

namespace {

// The page text names a file directly in book_pic; anything that could reach elsewhere reads nothing.
bool namesFileInPageFolder(std::string_view pageText) {
    if (pageText.empty()) return false;
    // Checked in UTF-8: a GBK trail byte may be 0x5C without being a separator.
    const std::string name = gbkToUtf8(pageText);
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::mutex g_fallbackMutex;
std::span<const unsigned char> g_fallback;

std::span<const unsigned char> fallbackArchive() {
    const std::lock_guard<std::mutex> lock(g_fallbackMutex);
    return g_fallback;
}

} // namespace

Bytes readPageImage(Bytes& pageImageBytes, std::string_view pageText) {
    Bytes read;
    if (namesFileInPageFolder(pageText)) {
        Text path = "\\book_pic\\";
        path += pageText;
        path += ".jpg";
        read = readWholeFile(contentPath(path));
        if (read.empty()) {
            const std::span<const unsigned char> archive = fallbackArchive();
            if (!archive.empty()) read = readArchiveEntry(archive, gbkToUtf8(pageText) + ".jpg");
        }
    }
    pageImageBytes = std::move(read);
    return pageImageBytes;
}

void setPageImageFallback(std::span<const unsigned char> archive) {
    const std::lock_guard<std::mutex> lock(g_fallbackMutex);
    g_fallback = archive;
}

} // namespace zorvel
