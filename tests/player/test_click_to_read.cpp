// The click road over the page picture: read-out, hit test, the region hit, speech and the balloon;
// presentItem in every mode and the two buttons.

#include "region_test_support.h"

#include "platform/audio.h"
#include "player/reading/click_to_read.h"
#include "player/window/player_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <optional>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

TEST(HitTest, strictInsideLowestRowWins_degenerateRegionsNeverHit) {
    // Builds each region through pageRegionOf, so X2 and Y2 go through the same text reading as
    // database rows.
    auto row = [](int id, int x1, int y1, const char* x2, const char* y2) {
        RegionRow read;
        read.ID = id;
        read.X1 = x1;
        read.Y1 = y1;
        read.X2 = x2;
        read.Y2 = y2;
        return pageRegionOf(read);
    };
    // Rows 0 and 1 overlap over 150 to 200. Rows 2 to 5 have no inside: zero width, reversed x or
    // y, and an X2 with no digits that reads as 0 and so lies left of X1. "200.00000000" reads as
    // 200.
    const PageRegionList regions = {
        row(1, 100, 100, "200.00000000", "200.00000000"),
        row(2, 150, 150, "250", "250"),
        row(3, 300, 100, "300", "200"), // x1 = x2
        row(4, 420, 100, "400", "200"), // x1 > x2
        row(5, 500, 200, "600", "100"), // y1 > y2
        row(6, 700, 100, "", "200"),    // x2 without digits reads 0
    };
    struct Case {
        int x, y, row;
    };
    // Edges never hit: (100,150) lies on row 0's left edge. (180,180) is inside both rows 0 and 1,
    // and the lower index, 0, wins. (200,220) lies on row 0's right edge but inside row 1, so it
    // goes to 1.
    const Case cases[] = {
        {100, 150, -1}, {199, 101, 0},  {101, 199, 0},  {101, 101, 0},  {150, 100, -1},
        {120, 200, -1}, {180, 180, 0},  {220, 220, 1},  {200, 220, 1},  {250, 200, -1},
        {300, 150, -1}, {410, 150, -1}, {550, 150, -1}, {750, 150, -1}, {-1, -1, -1},
    };
    for (const Case& c : cases) {
        const PageRegion* hit = findHitRegion(regions, c.x, c.y);
        // The hit pointer is turned into a row index by subtracting the list's start.
        EXPECT_EQ(hit ? hit - regions.data() : -1, c.row) << c.x << "," << c.y;
    }
    // An empty list gives no hit.
    EXPECT_EQ(findHitRegion({}, 1, 1), nullptr);
}

TEST(ReadOut, oneClickMakesOneLineOfFourNumbers) {
    // The press gives "x y" plus two blanks; the release gives "x y\r\n". Negative numbers keep
    // their sign.
    EXPECT_EQ(pressReadOut(12, 34) + releaseReadOut(-5, 700), "12 34  -5 700\r\n");
}

class ClickRoad : public RegionWindowTest {
  protected:
    void SetUp() override {
        RegionWindowTest::SetUp();
        // Apple and Banana overlap, Cherry has zero width, and 90004 has empty texts.
        insertRegion(
            {.id = 90001, .english = "Apple", .chinese = "苹果", .x1 = 100, .y1 = 100, .x2 = 200, .y2 = 200});
        insertRegion({.id = 90002,
                      .english = "Banana",
                      .chinese = "香蕉",
                      .x1 = 150,
                      .y1 = 150,
                      .x2 = 250,
                      .y2 = 250});
        insertRegion({.id = 90003,
                      .english = "Cherry",
                      .chinese = "樱桃",
                      .x1 = 300,
                      .y1 = 100,
                      .x2 = 300,
                      .y2 = 200});
        insertRegion({.id = 90004, .english = "", .chinese = "", .x1 = 400, .y1 = 400, .x2 = 500, .y2 = 500});
        showPage(kRegionTestPage);
        // All four rows are loaded, the zero-width one too; the hit test simply never picks it.
        ASSERT_EQ(m_globals.pageRegions.size(), 4u);
        // In point reading a hit region is spoken.
        m_globals.currentMode = PlayerMode::PointReading;
    }

    Text readOut() const { return caption(m_window->control(编辑框1)); }

    // The ID of the region the click hit; "none" when it hit none.
    Text click(int x, int y) {
        // Press then release at the same point, as one plain click.
        onPagePictureMousePressed(*m_window, x, y);
        const std::optional<PageRegion> hit = onPagePictureMouseReleased(*m_window, x, y);
        return hit ? intToText(hit->id) : Text("none");
    }
};

TEST_F(ClickRoad, tableOfClicks_hitsSpeaksOrLeavesTheLastId) {
    struct Case {
        const char* name;
        int x, y;
        const char* clickedId; // the region hit; "none" when none was
        const char* spoken;    // null: nothing spoken and nothing stopped
    };
    const Case cases[] = {
        {"left edge", 100, 150, "none", nullptr},
        {"right edge", 200, 120, "none", nullptr},
        {"top edge", 120, 100, "none", nullptr},
        {"bottom edge", 120, 200, "none", nullptr},
        {"one pixel inside top-left", 101, 101, "90001", "Apple"},
        {"one pixel inside bottom-right", 199, 199, "90001", "Apple"},
        {"overlap goes to the lower ID", 175, 175, "90001", "Apple"},
        {"second region alone", 225, 225, "90002", "Banana"},
        {"x1 = x2 never hits", 300, 150, "none", nullptr},
        {"beside every region", 900, 600, "none", nullptr},
        {"outside the picture", -3, -3, "none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls are cleared per case, so each check sees only that click.
        m_voice->m_calls.clear();
        const Text before = readOut();
        EXPECT_EQ(click(c.x, c.y), c.clickedId);
        // Every click adds exactly one line, hit or not.
        EXPECT_EQ(readOut(), before + intToText(c.x) + " " + intToText(c.y) + "  " + intToText(c.x) + " " +
                                 intToText(c.y) + "\r\n");
        // A hit stops speech and then speaks the region's English; a miss makes no voice call at
        // all.
        if (c.spoken)
            EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", std::string("speak:") + c.spoken}));
        else
            EXPECT_TRUE(m_voice->m_calls.empty());
    }
}

TEST_F(ClickRoad, fullReadOutBox_dropsOldestWholeLinesAndKeepsTheNewest) {
    // Each line is 18 bytes (x from 100 to 109, y 900), so this many lines overflow the limit.
    const int lines = kReadOutLimit / 16 + 50;
    for (int i = 0; i < lines; ++i)
        click(100 + i % 10, 900); // "10x 900  10x 900\r\n": 18 bytes a line
    click(901, 602);
    const Text box = readOut();
    EXPECT_LE(box.size(), static_cast<std::size_t>(kReadOutLimit));
    // Whole lines are dropped, so the box ends less than one line and a bit under the limit.
    EXPECT_GT(box.size(), static_cast<std::size_t>(kReadOutLimit) - 40);
    EXPECT_EQ(box.substr(box.size() - 18), "901 602  901 602\r\n");
    // Bytes 3 to 8 follow a three-digit x, so the box begins at a line start.
    EXPECT_EQ(box.compare(3, 6, " 900  "), 0) << "the box begins at a line start";
    // Every line, the last one too, is 18 bytes long, so only whole lines remain.
    EXPECT_EQ(box.size() % 18, 0u);
}

TEST_F(ClickRoad, missStopsTheMp3AndClosesTheMedia_presentItemLeavesTheMp3) {
    const std::filesystem::path sound =
        std::filesystem::path(ZORVEL_TEST_RUN_DIR) / "sound" / "play_over.mp3";
    if (!std::filesystem::exists(sound)) GTEST_SKIP() << "the demo sounds have not been generated";
    setAudioOutput(m_globals.devices, AudioOutput::open());
    AudioOutput& audio = *m_globals.devices.audio;
    // SDL's dummy driver would still count as a device, so skipping means there is none at all.
    if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";

    audio.playMp3(sound);
    ASSERT_TRUE(audio.mp3Playing());
    ASSERT_TRUE(audio.mediaOpen(sound));
    ASSERT_TRUE(audio.mediaPlay());
    // (900,600) misses every region.
    click(900, 600);
    EXPECT_FALSE(audio.mp3Playing());
    EXPECT_FALSE(audio.mediaIsOpen());
    // The miss stops the mp3 and closes the media, but makes no voice call.
    EXPECT_TRUE(m_voice->m_calls.empty());

    const auto started = std::chrono::steady_clock::now();
    audio.playMp3(sound);
    ASSERT_TRUE(audio.mediaOpen(sound));
    // presentItem closes the media but leaves the mp3 playing.
    presentItem(*m_window, 1);
    const bool stillPlaying = audio.mp3Playing();
    // The sound lasts about a second: only a machine that stalled that long could have let it end.
    if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(300)) {
        EXPECT_TRUE(stillPlaying);
    }
    EXPECT_FALSE(audio.mediaIsOpen());
    // The device is released before the fixture is torn down.
    setAudioOutput(m_globals.devices, nullptr);
}

TEST_F(ClickRoad, emptyEnglish_stopsSpeechAndSpeaksNothing) {
    // The hit region has empty English: speech is stopped and nothing is spoken.
    EXPECT_EQ(click(450, 450), "90004");
    EXPECT_EQ(m_voice->m_calls, std::vector<std::string>{"stop"});
}

TEST_F(ClickRoad, realMouseEvents_useClientPixelsInsideTheBorderAndAppendOneLine) {
    QWidget* page = m_window->control(图片框_底图);
    const QPoint origin = static_cast<QFrame*>(page)->contentsRect().topLeft();
    // The frame border is one pixel, so widget pixels are client pixels plus one.
    ASSERT_EQ(origin, QPoint(1, 1));
    setCaption(m_window->control(编辑框1), Text());
    // The widget pixel (101,101) is the client pixel (100,100): the region's corner, no hit.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(101, 101));
    EXPECT_TRUE(m_voice->m_calls.empty());
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(102, 102));
    // The read-out takes the press for its first pair and the release for its second. The release
    // at client (101,102) is inside Apple.
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(102, 103));
    EXPECT_EQ(readOut(), "100 100  100 100\r\n101 101  101 102\r\n");
    EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", "speak:Apple"}));
    // The right button is no click.
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(150, 150));
    // The right button adds no voice calls.
    EXPECT_EQ(m_voice->m_calls.size(), 2u);
}

TEST_F(ClickRoad, doubleClick_writesTwoWholeLinesAndReadsTwice) {
    // Through the window system's path, where Qt turns the second press into a double-click event.
    m_window->control(图片框_版权显示)->hide(); // the cover picture of the remembered page 0
    m_window->show();
    // The window must be exposed before events can be sent through its window handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QWidget* page = m_window->control(图片框_底图);
    setCaption(m_window->control(编辑框1), Text());
    const QPoint at = page->mapTo(m_window.get(), QPoint(102, 102));
    // Nothing else covers the point, so the events reach the page picture.
    ASSERT_EQ(m_window->childAt(at), page);
    // Widget (102,102) is client (101,101). Both presses of the double click are handled as
    // clicks, each adding a line and speaking.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(readOut(), "101 101  101 101\r\n101 101  101 101\r\n");
    EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", "speak:Apple", "stop", "speak:Apple"}));
}

TEST_F(ClickRoad, markerAndShownLabel_letTheClickThroughToThePage) {
    QWidget* label = m_globals.translationLabels.at(0);
    label->show();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    // The label lies below region 1, at (92,200): the click lands on the page picture's pixels.
    EXPECT_EQ(readOut(), "94 202  94 202\r\n");
}

TEST_F(ClickRoad, balloon_onlyInPointReadingWithHintsOn) {
    struct Case {
        const char* name;
        PlayerMode mode;
        int hints;
        bool balloon;
        bool spoken;
    };
    // In the drills neither a balloon nor speech follows the hit.
    const Case cases[] = {
        {"point reading, hints off", PlayerMode::PointReading, 0, false, true},
        {"point reading, hints on", PlayerMode::PointReading, 1, true, true},
        {"listen drill, hints on", PlayerMode::ListenFindWord, 1, false, false},
        {"see-Chinese drill, hints on", PlayerMode::SeeChineseFindEnglish, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no balloon and no voice calls.
        m_window->balloonTip().hideBalloon();
        m_voice->m_calls.clear();
        m_globals.currentMode = c.mode;
        m_globals.chineseHintOn = c.hints;
        // (225,225) lies only in Banana.
        EXPECT_EQ(click(225, 225), "90002"); // the drill judge receives it
        EXPECT_EQ(m_window->balloonTip().balloonVisible(), c.balloon);
        if (c.balloon) {
            EXPECT_EQ(m_window->balloonTip().balloonText(), qtUtf8("香蕉"));
            // The hint balloon carries no icon.
            for (const QLabel* label : m_window->balloonTip().balloonWidget()->findChildren<QLabel*>())
                if (!label->pixmap().isNull()) {
                    EXPECT_TRUE(label->isHidden());
                }
        }
        EXPECT_EQ(!m_voice->m_calls.empty(), c.spoken);
    }
    m_window->balloonTip().hideBalloon();
}

TEST_F(ClickRoad, withoutVoice_clickStillRecordsTheHit) {
    m_globals.devices.speechVoice.reset();
    // m_voice is cleared together with the voice.
    m_voice = nullptr;
    EXPECT_EQ(click(101, 101), "90001");
}

TEST_F(ClickRoad, presentItem_inEveryMode) {
    PageRegion drill;
    drill.english = "Good morning";
    drill.chinese = gbk("早上好");
    // Items are 1-based: item 2 is drillItems[1], and item 1 is the empty region at drillItems[0].
    m_globals.drillItems = {PageRegion{}, drill};
    QWidget* prompt = m_window->control(标签_看中找英题目);

    m_globals.currentMode = PlayerMode::PointReading;
    // In point reading, item 2 is the second page region, Banana.
    presentItem(*m_window, 2);
    EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", "speak:Banana"}));

    m_voice->m_calls.clear();
    m_globals.currentMode = PlayerMode::ListenFindWord;
    presentItem(*m_window, 2);
    EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", "speak:Good morning"}));

    m_voice->m_calls.clear();
    m_globals.currentMode = PlayerMode::SeeChineseFindEnglish;
    presentItem(*m_window, 2);
    EXPECT_EQ(caption(prompt), gbk("早上好"));
    EXPECT_TRUE(m_voice->m_calls.empty()); // speech is not stopped here
    // Item 1 has empty Chinese, so the prompt is emptied.
    presentItem(*m_window, 1);
    EXPECT_EQ(caption(prompt), Text());
}

TEST_F(ClickRoad, pointReadingButton_endsADrillSoTheNextClickIsReadAloud) {
    auto* button = m_window->get<QPushButton>(超级按钮_点读);
    ASSERT_NE(button, nullptr);
    m_globals.currentMode = PlayerMode::SeeChineseFindEnglish;
    m_globals.currentItem = 3;
    QWidget* prompt = m_window->control(标签_看中找英题目);
    prompt->show();
    // The button returns to point reading and hides the prompt. It keeps the item number and makes
    // no voice call.
    button->click();
    EXPECT_EQ(m_globals.currentMode, PlayerMode::PointReading);
    EXPECT_TRUE(prompt->isHidden());
    EXPECT_EQ(m_globals.currentItem, 3);
    EXPECT_TRUE(m_voice->m_calls.empty());
    click(101, 101);
    EXPECT_EQ(m_voice->m_calls, (std::vector<std::string>{"stop", "speak:Apple"}));
}

TEST_F(ClickRoad, hintButton_twoClicksSwitchOnAndOff_andCaptionNamesTheNextClick) {
    auto* button = m_window->get<QPushButton>(超级按钮_中文提示);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(caption(button), gbk("中文提示"));
    button->click();
    // One click switches the hints on; the caption then names what the next click does.
    EXPECT_EQ(m_globals.chineseHintOn, 1);
    EXPECT_EQ(caption(button), gbk("关闭提示"));
    // Loading the page again leaves the hint setting unchanged.
    showPage(kRegionTestPage); // a reload leaves the hints as they are
    EXPECT_EQ(m_globals.chineseHintOn, 1);
    button->click();
    EXPECT_EQ(m_globals.chineseHintOn, 0);
    EXPECT_EQ(caption(button), gbk("中文提示"));
}

} // namespace
