#pragma once
// The speech benchmarks' common ground: the real device and voice, and waits on them.

#include "platform/audio.h"
#include "platform/speech.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace zorvel::bench {

struct SpeechOnDevice {
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<SpeechVoice> voice;
    bool ok() const { return audio && audio->hasDevice() && voiceAvailable(voice.get()); }
};

// The player's device (the dummy driver unless SDL_AUDIODRIVER says otherwise; it plays in real time like
// a sound card) and voice; reports on stderr when either is missing.
inline SpeechOnDevice openSpeechOnDevice() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SpeechOnDevice speech;
    speech.audio = AudioOutput::open();
    speech.voice = createSpeechVoice(*speech.audio);
    if (!speech.ok()) std::fprintf(stderr, "no audio device or no speech engine\n");
    return speech;
}

// Polls done() until it holds or the deadline passes; false at the deadline.
template <class Done> bool waitUntil(Done done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// True when a probe's time exists and is not before than.
inline bool later(const std::optional<std::chrono::steady_clock::time_point>& at,
                  std::chrono::steady_clock::time_point than) {
    return at && *at >= than;
}

} // namespace zorvel::bench
