#pragma once
// The Qt side of the mark image group: its pictures as images and pixmaps for the mark picture boxes.

#include "common/image_list.h"

#include <QImage>
#include <QPixmap>

#include <span>

namespace zorvel {

// A null image for an empty picture; otherwise an ARGB32 copy of the same size.
QImage toQImage(const RgbaPicture& picture);

// Mark picture of the bytes of a mark image group file (markImageGroup); a null pixmap, which leaves a
// picture box empty, whenever the file has no such picture.
QPixmap markPixmap(std::span<const unsigned char> markImageGroup, MarkImage mark);

} // namespace zorvel
