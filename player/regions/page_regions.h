#pragma once
// The regions of the page shown: the regions of globals.pageRegions and, per region, a hidden
// translation label and a red marker, copies of the templates 标签_原始 and 图片框_原始 on 图片框_底图.
// Coordinates are client pixels of the page picture box (RegionRect). Texts are GBK.

#include "common/records.h"
#include "common/text.h"
#include "player/player_globals.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zorvel {

class PlayerWindow;

// A time text "[mm:ss.xx]" (minutes in bytes 2-3, seconds in bytes 5-9) as milliseconds, written with at
// most 13 significant digits ("%.13g"). What does not read as a number counts as 0: NULL or "" give "0".
Text timeTextToMilliseconds(std::string_view time);
// textToInt(ms(end)) - textToInt(ms(start)) as decimal text; a missing end gives minus the start.
Text durationMilliseconds(std::string_view startTime, std::string_view endTime);

// The places of region controls stay within this many pixels of the page box's origin, the range of a
// widget's coordinates (QWIDGETSIZE_MAX), whatever the coordinates of the row.
inline constexpr int kRegionCoordinateLimit = (1 << 24) - 1;

// trunc(bytes x 6.2), computed as 62 x bytes / 10 so that 4 bytes give 24 and 10 give 62; at most
// kRegionCoordinateLimit.
int translationLabelWidth(std::size_t bytes);

// Where the two controls of one region go, in client pixels of the page picture box.
struct RegionControlPlaces {
    int labelLeft = 0;        // X1 - 8; every place within +-kRegionCoordinateLimit
    int labelTop = 0;         // Y2
    int labelWidth = 0;       // trunc(bytes x 6.2); unused when the Chinese is empty
    int markerLeft = 0;       // X1 - 8
    int markerTop = 0;        // Y2 + labelHeight - 25
    bool markerShown = false; // only with a Chinese text
};
RegionControlPlaces regionControlPlaces(const PageRegion& region, int labelHeight);

// The first region, in list order, that holds (x, y) strictly inside; null when none does.
const PageRegion* findHitRegion(const PageRegionList& regions, int x, int y);

// A region row as the player holds it: X2 and Y2, which the database gives as number texts
// ("345.00000000"), through textToInt; the times as milliseconds.
PageRegion pageRegionOf(const RegionRow& region);

// Reads the regions of globals.currentPage in ascending ID order into globals.pageRegions and gives each
// its label (hidden) and marker (shown with a Chinese text). A database that is not open, or a page without
// rows, leaves no regions and no controls in the lists.
// The controls are kept across loads (globals.labelPool and markerPool): row i always gets the i-th label
// and marker ever made, so the stacking of the controls is that of new copies, and a turn only places them
// and sets their texts. The ones a page does not use stay hidden until a page needs them.
void loadPageRegions(PlayerWindow& window);
// Empties both lists and hides the pooled controls the rows of globals.pageRegions will not use.
void releaseRegionControls(PlayerWindow& window);
// One label and one marker per row of globals.pageRegions, the pooled ones first, new copies beyond; sets
// the two lists; hides the templates.
void createRegionControls(PlayerWindow& window);

} // namespace zorvel
