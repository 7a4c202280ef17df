#pragma once
// A page of the book in its page picture box, as both programs show it.

#include "common/files.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string_view>

namespace zorvel {

class PictureBox;

// A picture made ahead of time from the bytes given, scaled to the box's client area; nullopt when there is
// none for those bytes.
using PreparedPagePicture = std::function<std::optional<QImage>(const Bytes& bytes)>;

// Reads the page image of pageText through readPageImage (its bytes stay in pageImageBytes until the next
// read), then sets it in box, which keeps it at the size it shows it (its client area), not at its own size:
// a prepared picture as it is, else the bytes decoded and scaled here, once, so that the paints that follow
// only copy it. A missing image leaves the box without a picture; nothing is reported. False when box is
// null (the image is read all the same).
bool showPagePicture(PictureBox* box, Bytes& pageImageBytes, std::string_view pageText,
                     const PreparedPagePicture& prepared = {});

} // namespace zorvel
