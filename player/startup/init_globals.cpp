#include "player/player_globals.h"

#include "platform/audio.h"
#include "platform/speech.h"

namespace zorvel {

// Kept apart from freePlayerGlobals: this one pulls in the real audio device and speech engine.
void initPlayerGlobals(PlayerGlobals& globals) {
    globals.audio = AudioOutput::open();
    globals.speechVoice = createSpeechVoice(*globals.audio);
    globals.translationLabels.clear();
    globals.pageRegions.clear();
    globals.regionMarkers.clear();
    globals.drillItems.clear();
    globals.drillSource.clear();
    globals.wordItems.clear();
    globals.choiceQuestions.clear();
}

} // namespace zorvel
