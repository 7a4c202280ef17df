/*
 * Wires one audio device into MP3 playback and the media control, and opens the real devices that
 * the running player uses.
 */
#include "player/player_globals.h"

namespace zorvel {

void setAudioOutput(PlayerDevices& devices, std::unique_ptr<AudioOutput> audio) {
    devices.audio = std::move(audio);
    // sound and media only view audio; a null audio leaves both of them null.
    devices.sound = devices.audio.get();
    devices.media = devices.audio.get();
}

PlayerGlobals::PlayerGlobals(RealDevices) {
    openRealDevices(*this);
}

void openRealDevices(PlayerGlobals& globals) {
    PlayerDevices& devices = globals.devices;
    setAudioOutput(devices, AudioOutput::open());
    devices.speechVoice = createSpeechVoice(*devices.audio);
    devices.display = createDisplayMode();
    devices.programs = &systemProgramStarter();
}

} // namespace zorvel
