#pragma once
// The player's program-wide variables. They live from initPlayerGlobals to freePlayerGlobals; every
// feature of the player uses them by these names. Texts are GBK.

#include "common/files.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/speech.h"

#include <memory>
#include <vector>

class QWidget;

namespace zorvel {

// What a click on the page does. Stored and compared: the numbers are fixed.
enum class PlayerMode { None = 0, PointReading = 1, ListenFindWord = 2, SeeChineseFindEnglish = 3 };

using TextRow = std::vector<Text>;
using TextTable = std::vector<TextRow>;

struct PlayerGlobals {
    int splashScreenWidth = 0; // screen width, read again on every splash tick
    PlayerMode currentMode = PlayerMode::None;
    std::unique_ptr<AudioOutput> audio;       // the one audio device: MP3s, the media control and speech
    std::unique_ptr<SpeechVoice> speechVoice; // absent when the engine cannot start; speaks into audio
    int currentPage = 0;                      // even, 0 (cover) to 72 in normal use
    std::vector<QWidget*> translationLabels;  // owned by PlayerWindow's form
    Bytes pageImageBytes;
    TextTable pageRegions;               // [n][10] PageRegion rows, ID ascending
    std::vector<QWidget*> regionMarkers; // owned by PlayerWindow's form
    int resolutionChanged = 0;
    int originalScreenWidth = 0;
    int originalScreenHeight = 0;
    int savedWindowLeft = 0;
    Text testUnit;
    TextTable drillItems; // [n][10]
    TextTable drillSource;
    int currentItem = 0; // 1-based
    int drillItemCount = 0;
    TextTable wordItems;
    int chineseHintOn = 0;
    TextTable choiceQuestions; // [n][6]
    int choiceQuestionCount = 0;
    Text clickedRegionId;
    Bytes markImageGroup;
    int wrongAnswerCount = 0;
    RandomGenerator random; // seeded once, when PlayerWindow is created
};

// Creates the audio output and speechVoice (absent when the engine cannot start) and empties the tables.
void initPlayerGlobals(PlayerGlobals& globals);

// The exit clean-up: the voice first (it speaks into the audio output), then the audio device, then every
// text, table, list and byte buffer, pageImageBytes included.
void freePlayerGlobals(PlayerGlobals& globals);

} // namespace zorvel
