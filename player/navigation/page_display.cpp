#include "player/navigation/page_display.h"

#include "common/page_image.h"
#include "platform/picture_box.h"
#include "platform/picture_decode.h"
#include "player/navigation/page_rules.h"
#include "player/player_globals.h"
#include "player/window/page_pictures.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

namespace zorvel {

using namespace player_controls;

void showPage(PlayerWindow& window, int page) {
    const Bytes picture = readPageImage(window.globals().pageImageBytes, intToText(page));
    auto* box = window.get<PictureBox>(图片框_底图);
    if (!box) return;
    QImage shown;
    if (const std::optional<QImage> prepared = window.pagePictures().ready(page, picture))
        shown = *prepared;
    else
        shown = pagePicture(picture, box->clientSize());
    box->setPicture(shown, shown);
    preparePagesAround(window, page);
}

void preparePagesAround(PlayerWindow& window, int page) {
    if (const auto* box = window.get<PictureBox>(图片框_底图))
        window.pagePictures().prepare(page, neighbouringSpreads(page), box->clientSize());
}

} // namespace zorvel
