// Click to first samples, per engine: SpeechVoice::stop + speak of a six-word sentence until its first
// converted samples lie ready for the audio device, with the real voices and the real SDL device (the
// dummy driver unless SDL_AUDIODRIVER says otherwise).
//
// Target: <= 10 ms (median) for each engine.
//
//   bench_speech_latency [--runs N]
//
// Rows: espeak-ng's en-us; Flite's RMS voice (handed the text sentence by sentence, since Flite gives its
// first chunk only after its front end has run over all it was given); and the voice in use after start-up,
// the Chinese voice, whose English runs go to Flite's RMS voice. "Taken by the device" is when the device
// takes the first samples into its stream, what the user hears: it adds the wait for the device's next
// callback, up to a buffer period (23 ms at 1024 frames), printed apart as "queued to taken".

#include "bench/bench_speech.h"
#include "bench/bench_stats.h"
#include "bench/bench_timing.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/speech.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace zorvel::bench;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kTarget = 10.0; // ms
constexpr const char* kSentence = "Good morning, how are you today?";

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel;
    const int runs = bench::runsOption(argc, argv, 30);
    if (runs == 0) return 2;
    const SpeechOnDevice speech = openSpeechOnDevice();
    if (!speech.ok()) return 1;
    AudioOutput* audio = speech.audio.get();
    SpeechVoice* voice = speech.voice.get();
    const Text startupVoice = voice->currentVoice();
    struct Row {
        std::string label;
        Text voice;
    };
    const Row rows[] = {
        {"espeak-ng en-us", "English (America)"},
        {"Flite cmu_us_rms", "English (American), deep male voice"},
        {"start-up voice (" + gbkToUtf8(startupVoice) + ", English to Flite)", startupVoice},
    };
    std::printf("click to first samples: \"%s\", audio driver %s, runs %d\n", kSentence,
                std::getenv("SDL_AUDIODRIVER"), runs);
    std::mt19937 phase(12345);
    std::uniform_int_distribution<int> phaseUs(0, 23'000);
    int status = 0;
    for (const Row& row : rows) {
        if (!voice->selectVoice(row.voice)) {
            std::printf("%s: not installed\n", row.label.c_str());
            status = 1;
            continue;
        }
        std::vector<double> queued;
        std::vector<double> taken;
        std::vector<double> deviceWait;
        int missed = 0;
        for (int i = -3; i < runs; ++i) {
            voice->stop();
            waitUntil([&] { return !voice->isSpeaking(); }, 5s);
            std::this_thread::sleep_for(40ms + std::chrono::microseconds(phaseUs(phase)));
            const Clock::time_point click = Clock::now();
            voice->stop();
            voice->speak(kSentence);
            const bool started = waitUntil([&] { return later(audio->lastSpeechStart(), click); }, 5s);
            if (!started || !later(audio->lastSpeechQueued(), click)) {
                ++missed;
                continue;
            }
            if (i < 0) continue;
            queued.push_back(ms(*audio->lastSpeechQueued() - click));
            taken.push_back(ms(*audio->lastSpeechStart() - click));
            deviceWait.push_back(ms(*audio->lastSpeechStart() - *audio->lastSpeechQueued()));
        }
        voice->stop();
        printSpread((row.label + ": first samples queued").c_str(), queued, kTarget);
        printSpread((row.label + ": taken by the device (heard)").c_str(), taken);
        printSpread((row.label + ": of it, queued to taken").c_str(), deviceWait);
        if (missed > 0) {
            std::printf("%s: %d clicks without speech within 5 s\n", row.label.c_str(), missed);
            status = 1;
        }
    }
    return status;
}
