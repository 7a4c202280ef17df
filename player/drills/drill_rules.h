#pragma once
// The rules of the two page drills, 听音找词 (ListenFindWord: the player speaks an item's English) and
// 看中找英 (SeeChineseFindEnglish: 标签_看中找英题目 shows its Chinese): which pages they run on, how a
// drill is drawn from the page's regions and how a click on a region is judged. Every region of the page
// is asked once, in random order; a wrong click asks the same item again, a right one moves on.
// Items are the page's regions (player/regions/page_region.h); currentItem is 1-based. Texts are GBK.

#include "common/text.h"
#include "player/player_globals.h"
#include "player/practice/practice_step.h"

namespace zorvel {

// Drills run on the even pages 2 to 68 only; the cover and pages 70 and 72 have no words to train.
inline constexpr int kFirstDrillPage = 2;
inline constexpr int kLastDrillPage = 68;

inline constexpr const char* kDrillRightSound = "\\sound\\ok.mp3";
inline constexpr const char* kDrillWrongSound = "\\sound\\err.mp3";
inline constexpr const char* kDrillOverSound = "\\sound\\play_over.mp3";
// How long the window thread sleeps after every judged click, in ms.
inline constexpr int kDrillAnswerWait = 2000;

bool isDrillMode(PlayerMode mode);
bool drillAcceptsPage(int page);

// The message of the mode's start button when there is nothing to train: "本页没有相应单词,不用训练!"
// (ListenFindWord) or "本页没有相应训练!" (SeeChineseFindEnglish); empty for the other modes.
Text drillRefusalMessage(PlayerMode mode);

// The start button of a drill mode on the page shown. Always: stop the sound playback, (看中找英 only)
// stop and close the media control, hide the unit test tabs. A page outside 2 to 68 then gets the
// mode's message and nothing more. Otherwise: show 图片框_页缝, set the mode, hide (听音找词) or show
// (看中找英) 标签_看中找英题目, hide the translations, load the page's regions, build the drill, reset
// the animation list. Empty for a mode that is not a drill.
practice::Steps drillStartSteps(PlayerMode mode, int currentPage);

// What buildDrill leaves in the program-wide variables, and the steps that follow the draw.
struct DrillBuild {
    PageRegionList drillItems; // every region of pageRegions once, whole, in drawn order
    int drillItemCount = 0;    // the number of rows of drillItems
    int currentItem = 1;
    PageRegionList drillSource; // the working copy, empty after the draw
    // StopSoundPlayback, then PresentItem(1). A page without regions has no item 1: in a drill mode the
    // learner gets the mode's message and the player returns to point reading with 标签_看中找英题目
    // hidden; in point reading (a word-tab unit button) nothing follows.
    practice::Steps steps;
};

// buildDrill: draws pageRegions into the drill (drawWithoutReplacement). currentMode decides only the
// steps for a page without regions; presentItem itself reads the mode when it runs.
DrillBuild buildDrillItems(const PageRegionList& pageRegions, PlayerMode currentMode,
                           RandomGenerator& random);

// judgeDrillClick: a click that hit the region clicked while a drill runs. Right when its ID is the ID
// of item currentItem:
// - right: "\sound\ok.mp3", the blocking 2000 ms wait, then the next item (SetCurrentItem, PresentItem)
//   or, after the last, "\sound\play_over.mp3", point reading and 标签_看中找英题目 hidden;
// - wrong: "\sound\err.mp3", the blocking 2000 ms wait, the same item presented again.
// Clicks queued during the wait are judged afterwards, each against the state its predecessor left.
// A currentItem outside the drill (the choice test shares it) is never read: the click is not judged
// and the drill is left as 点读 leaves it (point reading, prompt hidden, no sound).
practice::Steps drillClickSteps(const PageRegionList& drillItems, int currentItem, const PageRegion& clicked);

} // namespace zorvel
