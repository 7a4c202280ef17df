#pragma once
// The player's program-wide variables, one PlayerGlobals for the program's run; every feature of the
// player uses them by these names. Texts are GBK. The devices that handlers drive are
// kept apart from the data, so that tests can put fakes in their place.

#include "common/files.h"
#include "common/records.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/display_mode.h"
#include "platform/flash_playback.h"
#include "platform/programs.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "platform/waits.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zorvel {

// What a click on the page does. Stored and compared: the numbers are fixed.
enum class PlayerMode { None = 0, PointReading = 1, ListenFindWord = 2, SeeChineseFindEnglish = 3 };

using TextRow = std::vector<Text>;
using TextTable = std::vector<TextRow>;

// One region of the page shown, as the player holds it from the load on. The texts are the database's
// own (GBK); the ID and the corners are numbers, read once when the page's regions load.
struct PageRegion {
    int id = 0;
    Text unit; // 单元 as decimal text: it names the unit's word recording
    Text chinese;
    Text startMs;    // the start time in milliseconds, as decimal text
    Text durationMs; // end minus start in milliseconds, as decimal text
    RegionRect rect; // client pixels of the page picture box
    Text english;

    friend bool operator==(const PageRegion&, const PageRegion&) = default;
};

using PageRegionList = std::vector<PageRegion>;

// The devices. The program owns the real ones here; a test leaves audio empty and points sound, media
// and waits at fakes of its own, which outlive the globals' use.
// The members go in the reverse of their declared order: the voice before the audio device it speaks
// into, and the display last.
struct PlayerDevices {
    std::unique_ptr<DisplayMode> display;     // the screen's resolution for full screen; null changes nothing
    std::unique_ptr<AudioOutput> audio;       // the one audio device: MP3s, the media control and speech
    std::unique_ptr<SpeechVoice> speechVoice; // absent when the engine cannot start; speaks into audio
    SoundPlayer* sound = nullptr;             // MP3 playback; null plays nothing
    MediaControl* media = nullptr; // the media control 媒体播放_单词测试; null has nothing open
    Waits* waits = &systemWaits(); // the blocking wait, the wait with events, the tick count
    FlashPlayback* flash = &systemFlashPlayback(); // the Flash-playing library, the outside window
    ProgramStarter* programs = nullptr;            // the authoring tool and the clean-up; null starts nothing
};

// Makes audio the device of the MP3 playback and the media control too (null: none of them).
void setAudioOutput(PlayerDevices& devices, std::unique_ptr<AudioOutput> audio);

// A region's controls are held by guarded pointers: one whose window has gone reads as null.
using RegionControls = std::vector<QPointer<QWidget>>;

// What the steps of the practice rules set: the mode, and the counters of the page drill, the choice
// test and the dictation. The three count apart, so that a drill or a dictation started while the
// choice test shows does not change which question a press is judged against.
struct PracticeState {
    PlayerMode currentMode = PlayerMode::None; // PointReading from the main window's creation on
    int currentItem = 0;                       // the page drill's item, 1-based
    Text testUnit;                             // "1" to "6", the unit of the choice test and the word tab
    int currentQuestion = 0;                   // 1-based row of choiceQuestions
    int currentWordItem = 0;                   // 1-based row of wordItems
    int wrongAnswerCount = 0;                  // the dictation's wrong answers since its last hint
};

// Asks PlayerGlobals for the devices of the running program.
struct RealDevices {};

struct PlayerGlobals : PracticeState {
    // Without devices: a test points sound, media and waits at fakes of its own.
    PlayerGlobals() = default;
    // With the devices of openRealDevices.
    explicit PlayerGlobals(RealDevices);
    PlayerGlobals(PlayerGlobals&&) = default;
    PlayerGlobals& operator=(PlayerGlobals&&) = default;
    // The exit clean-up, in the reverse of the members' order: the devices first (declared last), then
    // every table, list and buffer, pageImageBytes included; the practice state last.
    ~PlayerGlobals() = default;

    // Start-up and the main window.
    int splashScreenWidth = 0;   // screen width, read again on every splash tick
    int currentPage = 0;         // even, 0 (cover) to 72 in normal use
    Bytes pageImageBytes;        // the page image read last
    int originalScreenWidth = 0; // the screen when the main window was created
    int originalScreenHeight = 0;
    int savedWindowLeft = 0;
    RandomGenerator random; // seeded once, when the main window is created; the drills draw from it

    // Page regions: row i of pageRegions owns label i and marker i.
    PageRegionList pageRegions; // ID ascending
    RegionControls translationLabels;
    RegionControls regionMarkers;
    // Every label and marker made so far, in the order made; the lists above are their first n.
    RegionControls labelPool;
    RegionControls markerPool;

    // Click-to-read.
    int chineseHintOn = 0;

    // Full screen.
    int resolutionChanged = 0; // 1 once the screen has been switched to 1024 x 768

    // Page drills.
    PageRegionList drillItems; // drill order
    PageRegionList drillSource;
    int drillItemCount = 0;

    // Unit choice test; markImageGroup is shared with the word tab.
    TextTable choiceQuestions; // [n][6]
    int choiceQuestionCount = 0;
    Bytes markImageGroup;

    // Word tab.
    PageRegionList wordItems;

    // Declared last, so released first: nothing that speaks or plays outlives the program's data.
    PlayerDevices devices;
};

// Opens the audio device, creates speechVoice on it (absent when the engine cannot start), takes the real
// display and program starter. Needs the GUI application; once, on globals without devices.
void openRealDevices(PlayerGlobals& globals);

} // namespace zorvel
