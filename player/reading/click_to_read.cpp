/*
 * Handles left clicks on the page picture. A press appends "x y" to the read-out box, and a
 * release ends that line, stops the sounds and finds the first region holding the point. Depending
 * on the mode, the release then speaks that region, with an optional Chinese balloon, or hands it
 * to the drill judge. presentItem takes a 1-based index into pageRegions or drillItems and is also
 * registered as the practice routine for PresentItem steps. The two buttons switch to point
 * reading and toggle the hint flag that the release handler reads.
 */
#include "player/reading/click_to_read.h"

#include "platform/balloon_tip.h"
#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/qt_text.h"
#include "platform/speech.h"
#include "player/drills/judge_drill_click.h"
#include "player/player_globals.h"
#include "player/practice/carry_out_steps.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"
#include "player/window/window_routines.h"

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>

namespace zorvel {

using namespace player_controls;

namespace {

// Appends to 编辑框1 and keeps the caret, and so the view, at the end. The box never empties, but once
// it would pass kReadOutLimit characters its oldest whole lines go: the newest lines always stay, and
// an append costs the same after hours of clicking as after the first click.
void appendReadOut(PlayerWindow& window, const Text& text) {
    auto* box = window.get<QLineEdit>(编辑框1);
    if (!box) return;
    // fromLatin1 widens each byte to one character, so every GBK byte counts as one character
    // against kReadOutLimit.
    QString content = box->text() + QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (content.size() > kReadOutLimit) {
        const qsizetype excess = content.size() - kReadOutLimit;
        // The search finds the first CR LF ending at or after the excess, so the cut removes at
        // least the excess and only whole lines. With 4100 characters the excess is 4 and the
        // search starts at 2. With no CR LF there, as with a line left open after a press, the cut
        // removes exactly the excess.
        const qsizetype lineEnd = content.indexOf(QLatin1String("\r\n"), excess > 2 ? excess - 2 : 0);
        content.remove(0, lineEnd >= 0 ? lineEnd + 2 : excess);
    }
    box->setText(content);
    // end(false) moves the caret without selecting, which scrolls the newest text into view.
    box->end(false);
}

void speakAfterStop(PlayerWindow& window, const Text& english) {
    // Any current speech stops first, so a new click cuts off the previous reading; empty English
    // or no usable voice then speaks nothing.
    stopSpeech(window);
    SpeechVoice* voice = window.globals().devices.speechVoice.get();
    if (voiceAvailable(voice) && !english.empty()) voice->speak(english);
}

const PageRegion* regionAt(const PageRegionList& regions, int k) {
    // k is 1-based: 0, negatives and values past the end give null, so the caller presents
    // nothing.
    if (k < 1 || static_cast<std::size_t>(k) > regions.size()) return nullptr;
    return &regions[static_cast<std::size_t>(k - 1)];
}

} // namespace

Text pressReadOut(int x, int y) {
    return intToText(x) + " " + intToText(y) + "  ";
}

Text releaseReadOut(int x, int y) {
    return intToText(x) + " " + intToText(y) + "\r\n";
}

void onPagePictureMousePressed(PlayerWindow& window, int x, int y) {
    appendReadOut(window, pressReadOut(x, y));
}

std::optional<PageRegion> onPagePictureMouseReleased(PlayerWindow& window, int x, int y) {
    PlayerGlobals& g = window.globals();
    appendReadOut(window, releaseReadOut(x, y));
    stopSounds(window);
    const PageRegion* hit = findHitRegion(g.pageRegions, x, y);
    if (!hit) return std::nullopt;
    // This is the hit's 1-based position in pageRegions, the k that presentItem reads in point
    // reading.
    const int k = static_cast<int>(hit - g.pageRegions.data()) + 1;
    // A copy: what the click sets off may load the page's regions again.
    PageRegion region = *hit;
    switch (g.currentMode) {
    case PlayerMode::PointReading:
        if (g.chineseHintOn == 1)
            window.balloonTip().showBalloon(QCursor::pos(), toQString(region.chinese), false);
        presentItem(window, k);
        break;
    case PlayerMode::ListenFindWord:
    case PlayerMode::SeeChineseFindEnglish:
        judgeDrillClick(window, region);
        break;
    case PlayerMode::None:
        break;
    }
    return region;
}

void presentItem(PlayerWindow& window, int k) {
    PlayerGlobals& g = window.globals();
    switch (g.currentMode) {
    case PlayerMode::PointReading:
        if (const PageRegion* region = regionAt(g.pageRegions, k)) speakAfterStop(window, region->english);
        break;
    case PlayerMode::ListenFindWord:
        if (const PageRegion* item = regionAt(g.drillItems, k)) speakAfterStop(window, item->english);
        break;
    case PlayerMode::SeeChineseFindEnglish:
        if (const PageRegion* item = regionAt(g.drillItems, k))
            setCaption(window.control(标签_看中找英题目), item->chinese);
        break;
    case PlayerMode::None:
        break;
    }
    stopAndCloseMedia(window);
}

void onPointReadingButtonClicked(PlayerWindow& window) {
    window.globals().currentMode = PlayerMode::PointReading;
    hideSeeChinesePrompt(window);
    resetAnimationList(window);
}

void onChineseHintButtonClicked(PlayerWindow& window) {
    resetAnimationList(window);
    QWidget* button = window.control(超级按钮_中文提示);
    // The button's caption holds the state: while it reads 中文提示 the hints are off, so this click
    // turns them on and relabels the button.
    if (sameText(caption(button), gbk("中文提示"))) {
        window.globals().chineseHintOn = 1;
        setCaption(button, gbk("关闭提示"));
    } else {
        window.globals().chineseHintOn = 0;
        setCaption(button, gbk("中文提示"));
    }
}

void connectClickToRead(PlayerWindow& window) {
    // Practice steps of kind PresentItem call presentItem with the step's value as k.
    setPracticeRoutine(practice::StepKind::PresentItem,
                       [](PlayerWindow& w, const practice::Step& step) { presentItem(w, step.value); });
    PlayerWindow* w = &window;
    // Only the left button clicks; the others go to the picture box as usual.
    onMousePressed(window.control(图片框_底图), [w](const ControlMouseEvent& event) {
        if (event.button != Qt::LeftButton) return false;
        onPagePictureMousePressed(*w, event.x, event.y);
        return true;
    });
    onMouseReleased(window.control(图片框_底图), [w](const ControlMouseEvent& event) {
        if (event.button != Qt::LeftButton) return false;
        onPagePictureMouseReleased(*w, event.x, event.y);
        return true;
    });
    connectControl<QPushButton>(window.form(), 超级按钮_点读, &QPushButton::clicked, w,
                                [w] { onPointReadingButtonClicked(*w); });
    connectControl<QPushButton>(window.form(), 超级按钮_中文提示, &QPushButton::clicked, w,
                                [w] { onChineseHintButtonClicked(*w); });
}

} // namespace zorvel
