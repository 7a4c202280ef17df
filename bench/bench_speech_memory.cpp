// Speaking a long text: the resident memory it adds and the processor time it takes while the device plays
// it, and how soon a stop ends its synthesis. The real voice speaks a 100 KB English text into the real
// SDL device (the dummy driver unless SDL_AUDIODRIVER says otherwise; it plays in real time like a sound
// card), for a few seconds of playback.
//
// Target: resident memory while speaking < 10 MB above idle (idle: the voice has spoken one short sentence).
//
//   bench_speech_memory [--seconds N] [--kilobytes K]
//     --seconds N     seconds of playback watched before the stop (default 8)
//     --kilobytes K   the length of the text (default 100)
//
// Reading the figures: synthesis keeps a short lead over playback, so "processor time" is about the share
// of the playback time that making the sound takes, not the time to synthesise the whole text.

#include "bench/bench_process.h"
#include "bench/bench_speech.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/speech.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kMemoryTarget = 10.0; // MB above idle

// English prose of the textbook's kind, repeated to the length asked for.
std::string longEnglishText(std::size_t bytes) {
    static const char* const kSentences[] = {
        "Good morning, boys and girls. ",
        "This is my classroom, and that is my teacher's desk. ",
        "Can you see the red kite in the tree? ",
        "Mr Smith has two dogs and a little white cat. ",
        "On Sunday we go to the park and fly our kites with our friends. ",
        "What time is it? It is seven o'clock, time for breakfast. ",
        "Look at the picture and say the words after me. ",
    };
    std::string text;
    text.reserve(bytes + 100);
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += kSentences[i % (sizeof kSentences / sizeof kSentences[0])];
    text.resize(bytes);
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel;
    int seconds = 8;
    std::size_t kilobytes = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--kilobytes") == 0 && i + 1 < argc)
            kilobytes = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--kilobytes K]\n", argv[0]);
            return 2;
        }
    }
    const bench::SpeechOnDevice speech = bench::openSpeechOnDevice();
    if (!speech.ok()) return 1;
    AudioOutput* audio = speech.audio.get();
    SpeechVoice* voice = speech.voice.get();
    // Idle: the engine has loaded its voice and spoken once.
    voice->speak("Hello.");
    bench::waitUntil([&] { return !voice->isSpeaking(); }, 10s);
    const std::string text = longEnglishText(kilobytes * 1024);
    const double idle = bench::statusMegabytes("VmRSS");

    const double cpuBefore = bench::cpuSeconds();
    const Clock::time_point start = Clock::now();
    voice->speak(text);
    double peak = idle;
    int largestQueue = 0;
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        peak = std::max(peak, bench::statusMegabytes("VmRSS"));
        largestQueue = std::max(largestQueue, audio->speechQueuedMilliseconds());
        std::this_thread::sleep_for(20ms);
    }
    const double cpu = bench::cpuSeconds() - cpuBefore;
    const double watched = std::chrono::duration<double>(Clock::now() - start).count();
    const bool stillSpeaking = voice->isSpeaking();

    const Clock::time_point stop = Clock::now();
    voice->stop();
    const bool ended = bench::waitUntil([&] { return !voice->isSpeaking(); }, 10s);
    const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - stop).count();

    std::printf("speech memory: %zu KB English text, %.1f s of playback watched, audio driver %s\n",
                kilobytes, watched, std::getenv("SDL_AUDIODRIVER"));
    std::printf("resident memory: idle %.1f MB, while speaking at most %.1f MB: %.1f MB above idle "
                "(target < %.0f MB)%s\n",
                idle, peak, peak - idle, kMemoryTarget, peak - idle < kMemoryTarget ? "" : "  MISSED");
    std::printf("largest queue ahead of the device: %d ms\n", largestQueue);
    std::printf("processor time while speaking: %.2f s in %.1f s (%.0f%%)\n", cpu, watched,
                100.0 * cpu / watched);
    std::printf("stop -> synthesis ended: %.1f ms%s\n", stopMs, ended ? "" : " (not within 10 s)");
    if (!stillSpeaking) std::printf("the text ended before the stop: it was not long enough to measure\n");
    return ended && stillSpeaking ? 0 : 1;
}
