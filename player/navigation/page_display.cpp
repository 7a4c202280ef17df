/*
 * Shows a page's image in 图片框_底图, using a background-prepared picture made from the same bytes,
 * then has PagePictures prepare the spreads one turn away.
 */
#include "player/navigation/page_display.h"

#include "platform/page_picture.h"
#include "platform/picture_box.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/window/page_pictures.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

namespace zorvel {

using namespace player_controls;

void showPage(PlayerWindow& window, int page) {
    const bool shown = showPagePicture(
        window.get<PictureBox>(图片框_底图), window.globals().pageImageBytes, intToText(page),
        [&window, page](const Bytes& picture) { return window.pagePictures().ready(page, picture); });
    // Neighbours are prepared only when the image was shown; a page whose image is missing starts
    // no background work.
    if (shown) preparePagesAround(window, page);
}

void preparePagesAround(PlayerWindow& window, int page) {
    if (const auto* box = window.get<PictureBox>(图片框_底图))
        window.pagePictures().prepare(page, neighbouringSpreads(page), box->clientSize());
}

} // namespace zorvel
