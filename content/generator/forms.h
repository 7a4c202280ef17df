#pragma once
// The pictures of the programs' windows: the form pictures (PNG, GIF) and the main window's shape.

#include "content_database.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvel::content {

// Writes every form picture into folder. The help picture shows page, a page spread, with pageRegions,
// its region rows in ID order, in the tool's list and one of them framed.
// Returns the names written (all or nothing is not promised: false on the first failure).
bool writeFormPictures(const std::filesystem::path& folder, const QImage& page,
                       const std::vector<RegionRecord>& pageRegions, std::vector<std::string>& names);

// The mark image group file (gif/正误图片组.eil): the right, wrong and neutral marks (tick, cross, disc),
// 128 x 144 at 24 bpp, their white background masked out.
std::vector<std::uint8_t> markImageGroup();

// The 1024 x 765 shape of the player's main window, white outside the shape.
QImage drawMainWindowShape();

} // namespace zorvel::content
