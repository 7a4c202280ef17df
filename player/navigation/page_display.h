#pragma once
// Showing a page in the page picture box, and making the spreads around it ready.

namespace zorvel {

class PlayerWindow;

// Show page p: the picture of 图片框_底图 := the page image of p, read through readPageImage (its bytes
// stay in pageImageBytes until the next read). A missing image leaves the box empty; nothing is reported.
// The box keeps the image at the size it shows it (its client area, 990 x 671), not at its own size. A
// picture prepared from the same bytes is set as it is; then the spreads one turn away from p are
// prepared in the background (preparePagesAround).
void showPage(PlayerWindow& window, int page);
// Has the window's page pictures make the spreads one turn away from page ready, off the window thread.
void preparePagesAround(PlayerWindow& window, int page);

} // namespace zorvel
