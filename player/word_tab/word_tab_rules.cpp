/*
 * Builds the word tab's steps as data, touching no widget: the unit-button steps, the first word
 * of a dictation, and the two-part answer check. checkWordAnswer returns the immediate steps,
 * ending in a processed wait, plus the stage to resume in. resumeWordCheck then builds the
 * follow-up against the state as it stands after that wait. Word items are indexed from 1 through
 * itemAt, and an item that is not there yields no steps.
 */
#include "player/word_tab/word_tab_rules.h"

namespace zorvel {

namespace c = practice::controls;
using practice::StepKind;
using practice::Steps;

namespace {

using practice::append;

const PageRegion* itemAt(const PageRegionList& items, int k) {
    // Callers test the result for null before reading any field, which keeps a 1-based index
    // outside the list from reading a row.
    return practice::rowAt(items, k);
}

// The next item's Chinese and sound, with the entry focused.
Steps presentWord(const PageRegion& item) {
    Steps steps{practice::setCaption(c::标签_单词中文, item.chinese)};
    append(steps, wordSoundSteps(item));
    steps.push_back(practice::focus(c::编辑框_单词英文));
    return steps;
}

} // namespace

Steps wordUnitSteps(std::string_view unit) {
    return {
        practice::setTestUnit(Text(unit)),
        practice::setCaption(c::标签_第几单元提示, testUnitCaption(unit)),
        practice::stopAndCloseMedia(),
        practice::setEnabled(c::编辑框_单词英文, true),
        practice::focus(c::编辑框_单词英文),
        practice::setEnabled(c::按钮_单词测试_判断, true),
        practice::routine(StepKind::LoadPageRegions),
        practice::routine(StepKind::BuildDrill),
        practice::routine(StepKind::StartWordDictation),
    };
}

bool isDictationCheckKey(int keyCode) {
    return keyCode == kDictationCheckKey;
}

Text trimDictationEntry(std::string_view entry) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t begin = none;
    std::size_t end = 0;
    // Walks GBK characters. A byte from 0x81 to 0xFE with a byte after it starts a two-byte
    // character, so a trail byte is never taken as a blank on its own. Example: two spaces, "ab",
    // then A1 A1 give begin 2 and end 4, so the result is "ab".
    for (std::size_t i = 0; i < entry.size();) {
        const auto lead = static_cast<unsigned char>(entry[i]);
        const std::size_t length = lead >= 0x81 && lead <= 0xFE && i + 1 < entry.size() ? 2 : 1;
        const bool blank =
            length == 1 ? lead == ' ' : lead == 0xA1 && static_cast<unsigned char>(entry[i + 1]) == 0xA1;
        if (!blank) {
            if (begin == none) begin = i;
            end = i + length;
        }
        i += length;
    }
    // An empty entry, or one of blanks only, gives an empty text.
    return begin == none ? Text() : Text(entry.substr(begin, end - begin));
}

Text wordSoundPath(std::string_view unit) {
    static const Text folder = utf8ToGbk("\\sound\\单词\\");
    // Example: unit "3" gives "\sound\单词\3.mp3".
    return folder + Text(unit) + ".mp3";
}

Steps wordSoundSteps(const PageRegion& item) {
    const int duration = textToInt(item.durationMs);
    // A duration of 0 or less gives no steps, so callers can test empty() to learn whether a
    // recording will play.
    if (duration <= 0) return {};
    return {practice::mediaOpen(wordSoundPath(item.unit)), practice::mediaPlayFrom(textToInt(item.startMs)),
            practice::processedWait(duration), practice::mediaStop()};
}

WordStart startWordDictation(const PageRegionList& drillItems) {
    // The counters are reset by steps, not here, so they change only when the steps are carried
    // out.
    WordStart start{drillItems, {practice::setWrongAnswerCount(0), practice::setCurrentWordItem(1)}};
    const PageRegion* first = itemAt(start.wordItems, 1);
    if (!first) {
        start.steps.push_back(practice::setCaption(c::标签_单词中文, noWordsToTrainText()));
        return start;
    }
    Steps sound = wordSoundSteps(*first);
    start.steps.push_back(practice::setCaption(c::标签_单词中文, first->chinese));
    // Speech is stopped only when a recording follows; an item without one leaves the speech
    // running.
    if (!sound.empty()) start.steps.push_back(practice::stopSpeech());
    append(start.steps, sound);
    return start;
}

practice::Feedback<WordStage> checkWordAnswer(const WordView& view, std::string_view entryText) {
    const PageRegion* item = itemAt(view.wordItems, view.currentWordItem);
    if (!item) return {};
    practice::Feedback<WordStage> feedback;
    Steps& steps = feedback.steps;
    steps.push_back(practice::setMark(c::图片框_正误, practice::Mark::Wrong));
    // Only the entry is trimmed; the item's English is compared as stored.
    if (sameText(trimDictationEntry(entryText), item->english)) {
        append(steps, {practice::setMark(c::图片框_正误, practice::Mark::Right),
                       practice::setVisible(c::图片框_正误, true), practice::processedWait(kWordMarkWait)});
        feedback.next = WordStage::AfterRightWait;
        return feedback;
    }
    append(steps, {practice::setMark(c::图片框_正误, practice::Mark::Wrong),
                   practice::setVisible(c::图片框_正误, true),
                   practice::setWrongAnswerCount(view.wrongAnswerCount + 1),
                   practice::setCaption(c::标签_看中找英题目, item->chinese)});
    append(steps, wordSoundSteps(*item));
    steps.push_back(practice::processedWait(kWordMarkWait));
    feedback.next = WordStage::AfterWrongWait;
    return feedback;
}

practice::Feedback<WordStage> resumeWordCheck(WordStage stage, const WordView& view) {
    if (stage == WordStage::Done) return {};
    practice::Feedback<WordStage> feedback{
        {practice::setVisible(c::图片框_正误, false), practice::setCaption(c::编辑框_单词英文, Text())}};
    Steps& steps = feedback.steps;
    if (stage == WordStage::AfterRightWait) {
        // A currentWordItem at or beyond the list size means the last item has been answered.
        // Example: with 5 items, a right answer on item 5 gives the finished steps, and a right
        // answer on item 3 moves on to item 4.
        if (view.currentWordItem >= static_cast<int>(view.wordItems.size())) {
            static const Text again = utf8ToGbk("你还想测试第几单元的单词?");
            static const Text finished = utf8ToGbk("这个单元的单词听写完成!");
            append(steps,
                   {practice::setCaption(c::标签_单词中文, again),
                    practice::setEnabled(c::编辑框_单词英文, false),
                    practice::setEnabled(c::按钮_单词测试_判断, false), practice::showMessage(finished)});
        } else if (const PageRegion* next = itemAt(view.wordItems, view.currentWordItem + 1)) {
            steps.push_back(practice::setCurrentWordItem(view.currentWordItem + 1));
            append(steps, presentWord(*next));
        }
        return feedback;
    }
    const PageRegion* item = itemAt(view.wordItems, view.currentWordItem);
    // Example: with kWordHintAfter at 3, the hint comes on the fourth wrong answer since the
    // dictation started or since the last hint, and the count then starts again from 0.
    if (view.wrongAnswerCount > kWordHintAfter && item) {
        static const Text hint = utf8ToGbk("提示答案:");
        append(steps, {practice::setCaption(c::编辑框_单词英文, hint + item->english),
                       practice::processedWait(kWordHintWait), practice::setWrongAnswerCount(0),
                       practice::setCaption(c::编辑框_单词英文, Text())});
    }
    steps.push_back(practice::focus(c::编辑框_单词英文));
    return feedback;
}

} // namespace zorvel
