#pragma once
// The rules of the word tab (tab 单词 of 选择夹_单元测试): its six unit buttons, which start a page drill
// of the current mode and a dictation over the same items, and the answer check behind
// 按钮_单词测试_判断 and Enter in 编辑框_单词英文. The word items are a copy of the drill items that the
// unit button drew (the page's regions), so dictation works on every page with regions. The dictation keeps
// its own 1-based currentWordItem, checked before any row is read: currentItem belongs to the drill, and
// the choice test counts its questions itself. GBK texts.

#include "common/text.h"
#include "player/player_globals.h"
#include "player/practice/practice_step.h"
#include "player/practice/unit_buttons.h"

#include <string_view>

namespace zorvel {

// The key code that runs the check from the entry (Enter).
inline constexpr int kDictationCheckKey = 13;
// The right mark shows for this long, and the hint of the English, in ms (events processed).
inline constexpr int kWordMarkWait = 600;
inline constexpr int kWordHintWait = 1700;
// The hint comes once wrongAnswerCount is above this.
inline constexpr int kWordHintAfter = 3;

// A unit button: testUnit := unit, its caption in 标签_第几单元提示, stop and close the media control,
// enable and focus 编辑框_单词英文, enable 按钮_单词测试_判断, load the page's regions, build the drill
// in the current mode, then start the dictation over the drill's items.
practice::Steps wordUnitSteps(std::string_view unit);

bool isDictationCheckKey(int keyCode);

// Leading and trailing ASCII blanks and full-width blanks (GBK A1A1) removed; a trail byte never counts
// as part of a blank.
Text trimDictationEntry(std::string_view entry);

// The content path of a unit's word recording: "\sound\单词\" + unit + ".mp3".
Text wordSoundPath(std::string_view unit);
// The item's sound: its unit's recording opened in the media control, played from its startMs for its
// durationMs (events processed meanwhile), then the media control stopped. The unit is the item's own
// (the region's unit), the unit whose recording its times point into. An item without a recording
// (durationMs 0 or less, as the authoring tool's rows are) plays nothing.
practice::Steps wordSoundSteps(const PageRegion& item);

// What StartWordDictation leaves, and its steps: wrongAnswerCount := 0, currentWordItem := 1 and the
// Chinese of item 1 in
// 标签_单词中文 with its sound (the speech that presenting the drill started is stopped when the item
// has a recording of its own). A page without regions gets "本页没有相应单词,不用训练!" there instead.
struct WordStart {
    PageRegionList wordItems;
    practice::Steps steps;
};
WordStart startWordDictation(const PageRegionList& drillItems);

// The state the answer check reads, taken afresh from the program-wide variables at every call.
struct WordView {
    const PageRegionList& wordItems;
    int currentWordItem;
    int wrongAnswerCount;
};

enum class WordStage { Done = 0, AfterRightWait = 1, AfterWrongWait = 2 };

// onDictationCheckButtonClicked: the wrong mark set in 图片框_正误, then the trimmed entry compared byte
// for byte with the English of item currentWordItem.
// Right: the right mark shown, 600 ms processed, then AfterRightWait.
// Wrong: the wrong mark shown, wrongAnswerCount + 1, the item's Chinese in 标签_看中找英题目 and its
// sound, 600 ms processed, then AfterWrongWait.
// With currentWordItem outside the word items (no unit button pressed yet, or a page without regions)
// nothing is judged.
practice::Feedback<WordStage> checkWordAnswer(const WordView& view, std::string_view entryText);

// The rest of the check, against the state current then. AfterRightWait: the mark hidden, the entry
// emptied; after the last item 标签_单词中文 := "你还想测试第几单元的单词?", the entry and the button
// disabled and "这个单元的单词听写完成!"; otherwise the next item's Chinese and sound, the entry focused.
// AfterWrongWait: the mark hidden, the entry emptied; once wrongAnswerCount is above 3 the entry shows
// "提示答案:" + the English for 1700 ms processed, wrongAnswerCount := 0 and the entry emptied again;
// the entry focused.
practice::Feedback<WordStage> resumeWordCheck(WordStage stage, const WordView& view);

} // namespace zorvel
