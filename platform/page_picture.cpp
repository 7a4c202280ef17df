/*
 * Reads a page's image and sets it in its picture box, taking a prepared picture when one exists.
 */
#include "platform/page_picture.h"

#include "common/page_image.h"
#include "platform/picture_box.h"
#include "platform/picture_decode.h"

namespace zorvel {

bool showPagePicture(PictureBox* box, Bytes& pageImageBytes, std::string_view pageText,
                     const PreparedPagePicture& prepared) {
    // Read before the null check, so pageImageBytes is refilled even without a box.
    const Bytes picture = readPageImage(pageImageBytes, pageText);
    if (!box) return false;
    QImage shown;
    if (std::optional<QImage> ready = prepared ? prepared(picture) : std::nullopt)
        shown = std::move(*ready);
    else
        shown = pagePicture(picture, box->clientSize());
    // The same image as both arguments lets setPicture share one pixmap when the size matches.
    box->setPicture(shown, shown);
    return true;
}

} // namespace zorvel
