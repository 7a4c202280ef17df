#include "player/player_globals.h"

namespace zorvel {

void setAudioOutput(PlayerDevices& devices, std::unique_ptr<AudioOutput> audio) {
    devices.audio = std::move(audio);
    devices.sound = devices.audio.get();
    devices.media = devices.audio.get();
}

void initPlayerGlobals(PlayerGlobals& globals) {
    setAudioOutput(globals.devices, AudioOutput::open());
    globals.devices.speechVoice = createSpeechVoice(*globals.devices.audio);
    globals.devices.display = createDisplayMode();
    globals.devices.programs = &systemProgramStarter();
    globals.translationLabels.clear();
    globals.pageRegions.clear();
    globals.regionMarkers.clear();
    globals.drillItems.clear();
    globals.drillSource.clear();
    globals.wordItems.clear();
    globals.choiceQuestions.clear();
}

void freePlayerGlobals(PlayerGlobals& globals) {
    globals.devices.speechVoice.reset();
    setAudioOutput(globals.devices, nullptr);
    globals.devices.display.reset();
    // Swapping with empty objects really gives the memory back.
    Bytes().swap(globals.pageImageBytes);
    Bytes().swap(globals.markImageGroup);
    PageRegionList().swap(globals.pageRegions);
    PageRegionList().swap(globals.drillItems);
    PageRegionList().swap(globals.drillSource);
    PageRegionList().swap(globals.wordItems);
    TextTable().swap(globals.choiceQuestions);
    RegionControls().swap(globals.translationLabels);
    RegionControls().swap(globals.regionMarkers);
    Text().swap(globals.testUnit);
}

} // namespace zorvel
