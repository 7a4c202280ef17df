#pragma once
// Click-to-read: a left click on 图片框_底图 writes its coordinates to 编辑框1, stops the sounds, finds the
// region under the pointer and reads its English aloud (point reading) or hands the click to the drill.
// x and y are client pixels of the page picture box (inside its border), the units of the regions.

#include "common/text.h"
#include "player/player_globals.h"

#include <optional>

namespace zorvel {

class PlayerWindow;

// 编辑框1 keeps at most this many characters of read-out lines, dropping the oldest whole lines.
constexpr int kReadOutLimit = 4096;

// The read-out texts: press "x y" and two blanks; release "x y" and CR LF. One click makes one line.
Text pressReadOut(int x, int y);
Text releaseReadOut(int x, int y);

// Left button pressed over the page picture: appends the press read-out.
void onPagePictureMousePressed(PlayerWindow& window, int x, int y);
// Left button released over the page picture: the click road. The region the click hit, if any.
std::optional<PageRegion> onPagePictureMouseReleased(PlayerWindow& window, int x, int y);

// Presents item k (1-based): in PointReading region k of pageRegions is spoken, in ListenFindWord item k
// of drillItems; in SeeChineseFindEnglish the Chinese of drillItems item k becomes the prompt. Then the media
// control is stopped and closed. A k outside the list that the mode reads presents nothing but still
// stops and closes the media control.
void presentItem(PlayerWindow& window, int k);

// 超级按钮_点读: back to point reading.
void onPointReadingButtonClicked(PlayerWindow& window);
// 超级按钮_中文提示: hints on ("关闭提示") or off ("中文提示").
void onChineseHintButtonClicked(PlayerWindow& window);

// Connects the page picture's mouse events and the two buttons.
void connectClickToRead(PlayerWindow& window);

} // namespace zorvel
