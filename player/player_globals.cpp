#include "player/player_globals.h"

#include "platform/audio.h"
#include "platform/speech.h"

namespace zorvel {

void freePlayerGlobals(PlayerGlobals& globals) {
    globals.speechVoice.reset();
    globals.audio.reset();
    // Swapping with empty objects really gives the memory back.
    Bytes().swap(globals.pageImageBytes);
    Bytes().swap(globals.markImageGroup);
    TextTable().swap(globals.pageRegions);
    TextTable().swap(globals.drillItems);
    TextTable().swap(globals.drillSource);
    TextTable().swap(globals.wordItems);
    TextTable().swap(globals.choiceQuestions);
    std::vector<QWidget*>().swap(globals.translationLabels);
    std::vector<QWidget*>().swap(globals.regionMarkers);
    Text().swap(globals.testUnit);
    Text().swap(globals.clickedRegionId);
}

} // namespace zorvel
