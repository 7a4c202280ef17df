#pragma once
// The synthesis engines under the player's speech voice. A SpeechVoice made over several engines lists
// their voices one engine after the other, speaks with the engine of the current voice, and lets a Chinese
// voice hand its Latin-script runs to the clearest English voice installed. Every engine call comes from
// the voice's own worker thread, one at a time.

#include "common/text.h"
#include "platform/speech.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel {

struct EngineVoice {
    Text name;      // GBK, as the voice list shows it
    std::string id; // the engine's own identifier
};

// Receives mono signed 16-bit PCM as the engine makes it; false asks the engine to stop at once.
using PcmWriter = std::function<bool(std::span<const std::int16_t> samples, int sampleRate)>;

struct SynthesisRequest {
    std::string voiceId;
    std::string utf8;
    int rate = 0;        // -10..10, see rateToWordsPerMinute
    int volume = 100;    // 0..100, a linear scale of the voice's normal loudness
    bool lastRun = true; // false: another run of the same utterance follows, so no closing pause
};

class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    // A short fixed name ("espeak-ng", "flite") that the English voice preference refers to.
    virtual std::string_view engineName() const = 0;
    // Prepares the engine; false when it cannot serve (missing, or in use by another speech voice).
    virtual bool start() = 0;
    virtual std::vector<EngineVoice> listVoices() = 0;
    // The voice that stays when no voice is chosen; empty for the engine's first voice.
    virtual std::string defaultVoice() const = 0;
    // Synthesises the text, handing its PCM to write as it is made, and returns when done; false when
    // write stopped it or synthesis failed.
    virtual bool synthesize(const SynthesisRequest& request, const PcmWriter& write) = 0;
};

struct EnglishVoiceKey {
    std::string_view engine;
    std::string_view voiceId;
};

// The voices that read the Latin-script runs of a Chinese voice, clearest first; the first one installed
// is used. Flite's RMS voice was recognised best of the packaged English voices, espeak-ng's en-us best
// of espeak's.
inline constexpr EnglishVoiceKey kClearestEnglishVoices[] = {{"flite", "cmu_us_rms"},
                                                             {"espeak-ng", "gmw/en-US"}};

// A voice over the engines that start, in the given order; null when none starts. At creation the first
// voice whose name passes isChineseVoiceName is chosen, else the first engine's default voice.
std::unique_ptr<SpeechVoice>
createSpeechVoice(PcmSink& sink, std::vector<std::unique_ptr<SpeechEngine>> engines,
                  std::span<const EnglishVoiceKey> englishVoices = kClearestEnglishVoices);

// The engines of the player, in the voice list's order.
std::unique_ptr<SpeechEngine> createEspeakEngine();
// Flite's voices come from its shared libraries, loaded at run time from libraryDir (the system's library
// path when empty): without them the engine does not start and the voice runs on espeak-ng alone.
std::unique_ptr<SpeechEngine> createFliteEngine(std::string libraryDir = {});

// The rate -10..10 in words per minute, the same on every engine: 0 is 175; each side is geometric,
// reaching 80 at -10 and 450 at 10 (espeak-ng's documented range). Rate 5 gives 281, -5 gives 118.
int rateToWordsPerMinute(int rate);

} // namespace zorvel
