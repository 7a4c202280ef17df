#include "word_sounds.h"

#include "sounds.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zorvel::content {
namespace {

constexpr int kWordsPerMinute = 150; // a little slower than espeak's 175, for learners
constexpr int kKbps = 48;
// Samples quieter than this at either end of a sentence are espeak's own pauses and are cut off.
constexpr int kQuiet = 256;
constexpr double kLeadSeconds = 0.5;
constexpr double kGapSeconds = 0.7;
// Beyond the last sentence: covers the decoder's delay and the frames it holds back at the end.
constexpr double kTailSeconds = 0.8;
// A sentence's span reaches this far beyond its first and last audible sample.
constexpr double kSpanBeforeSeconds = 0.04;
constexpr double kSpanAfterSeconds = 0.08;

// espeak hands its PCM to a plain function; the one synthesising thread points it at the buffer to fill.
std::vector<std::int16_t>* g_target = nullptr;

int onSynthesised(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && g_target) g_target->insert(g_target->end(), wav, wav + count);
    return 0;
}

class Engine {
  public:
    Engine() {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        m_initialised = rate > 0;
        if (!m_initialised) return;
        espeak_SetSynthCallback(&onSynthesised);
        if (espeak_SetVoiceByName("en-us") == EE_OK &&
            espeak_SetParameter(espeakRATE, kWordsPerMinute, 0) == EE_OK) {
            m_rate = rate;
        }
    }
    ~Engine() {
        if (m_initialised) espeak_Terminate();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    int sampleRate() const { return m_rate; }

    // The sentence's samples without espeak's quiet lead-in and ending; false when espeak fails.
    bool speak(const std::string& text, std::vector<std::int16_t>& out) {
        std::vector<std::int16_t> pcm;
        g_target = &pcm;
        const espeak_ERROR status = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, nullptr);
        g_target = nullptr;
        if (status != EE_OK) return false;
        std::size_t first = 0;
        std::size_t last = pcm.size();
        while (first < last && std::abs(pcm[first]) <= kQuiet)
            ++first;
        while (last > first && std::abs(pcm[last - 1]) <= kQuiet)
            --last;
        out.assign(pcm.begin() + static_cast<std::ptrdiff_t>(first),
                   pcm.begin() + static_cast<std::ptrdiff_t>(last));
        return true;
    }

  private:
    bool m_initialised = false;
    int m_rate = 0; // 0 when the engine or the voice is not there
};

std::size_t samplesOf(double seconds, int rate) {
    return static_cast<std::size_t>(seconds * rate);
}

} // namespace

std::string timeText(int hundredths) {
    char text[24];
    std::snprintf(text, sizeof text, "[%02d:%02d.%02d]", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

WordRecordings recordUnits(const std::vector<std::vector<std::string>>& sentences) {
    WordRecordings result;
    result.units.resize(sentences.size());
    Engine engine;
    const int rate = engine.sampleRate();
    if (rate <= 0) {
        result.error = "espeak-ng cannot start (is espeak-ng-data installed?)";
        return result;
    }
    const std::size_t units = sentences.size();
    std::vector<std::vector<std::int16_t>> pcm(units);
    // first and end sample of each sentence in its unit's PCM
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> places(units);
    std::vector<int> delays(units, 0);
    std::vector<std::thread> encoders;
    std::vector<std::int16_t> spoken;
    for (std::size_t u = 0; u < units && result.error.empty(); ++u) {
        std::vector<std::int16_t>& unit = pcm[u];
        unit.assign(samplesOf(kLeadSeconds, rate), 0);
        for (const std::string& text : sentences[u]) {
            if (!engine.speak(text, spoken)) {
                result.error = "espeak-ng could not speak \"" + text + "\"";
                break;
            }
            places[u].emplace_back(unit.size(), unit.size() + spoken.size());
            unit.insert(unit.end(), spoken.begin(), spoken.end());
            unit.insert(unit.end(), samplesOf(kGapSeconds, rate), 0);
        }
        unit.insert(unit.end(), samplesOf(kTailSeconds - kGapSeconds, rate), 0);
        // Encoding takes longer than speaking: it runs beside the next units' synthesis.
        encoders.emplace_back([&result, &pcm, &delays, u, rate] {
            result.units[u].mp3 = encodeMp3(pcm[u], rate, kKbps, &delays[u]);
        });
    }
    for (std::thread& encoder : encoders) {
        encoder.join();
    }
    if (!result.error.empty()) return result;

    const std::size_t before = samplesOf(kSpanBeforeSeconds, rate);
    const std::size_t after = samplesOf(kSpanAfterSeconds, rate);
    const auto perSecond = static_cast<std::size_t>(rate);
    for (std::size_t u = 0; u < units; ++u) {
        if (result.units[u].mp3.empty()) {
            result.error = "LAME could not encode unit " + std::to_string(u + 1);
            return result;
        }
        const auto delay = static_cast<std::size_t>(delays[u]);
        for (const auto& [first, end] : places[u]) {
            // the start rounds down and the end up, so that the span holds every audible sample
            const std::size_t from = first + delay - before;
            const std::size_t to = end + delay + after;
            result.units[u].spans.push_back({static_cast<int>(from * 100 / perSecond),
                                             static_cast<int>((to * 100 + perSecond - 1) / perSecond)});
        }
    }
    return result;
}

} // namespace zorvel::content
