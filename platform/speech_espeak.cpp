// The espeak-ng engine, in SYNCHRONOUS mode: espeak_Synth returns when the text is synthesised, and
// meanwhile the synthesis callback hands the PCM to the writer in short pieces.
// espeak keeps global state, so only one engine uses it at a time in a process. espeak-ng 1.51 hangs in
// espeak_Terminate after it has been initialised a second time in a process, so the engine is initialised
// by the first engine that starts and then kept until the process ends; later engines reuse it (one after
// another, never at the same time, so its global state is still touched by one thread at a time).

#include "platform/speech_engine.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <optional>
#include <string>

namespace zorvel {

namespace {

// The length of audio espeak synthesises before each callback. Short, so that the first samples of a
// sentence reach the device a fraction of a millisecond after synthesis starts rather than once a long
// buffer is full; each callback is cheap.
constexpr int kSynthBufferMilliseconds = 20;

std::atomic<bool> g_engineInUse{false};
// Touched only by the thread of the engine that holds g_engineInUse.
bool g_engineInitialised = false;
int g_engineSampleRate = 0;
const PcmWriter* g_writer = nullptr;
bool g_writerStopped = false;

class EspeakEngine final : public SpeechEngine {
  public:
    ~EspeakEngine() override {
        if (m_ownsEngine) g_engineInUse = false;
    }

    std::string_view engineName() const override { return "espeak-ng"; }
    bool start() override;
    std::vector<EngineVoice> listVoices() override;
    std::string defaultVoice() const override { return m_defaultVoice; }
    bool synthesize(const SynthesisRequest& request, const PcmWriter& write) override;

  private:
    struct Settings {
        std::string voiceId;
        int rate = 0;
        int volume = 100;
        bool operator==(const Settings&) const = default;
    };

    static int synthCallback(short* wav, int sampleCount, espeak_EVENT* events);
    bool apply(const Settings& wanted);

    bool m_ownsEngine = false;
    std::string m_defaultVoice;
    std::optional<Settings> m_applied; // what espeak has been told
};

bool EspeakEngine::start() {
    bool expected = false;
    if (!g_engineInUse.compare_exchange_strong(expected, true)) return false;
    m_ownsEngine = true;
    if (!g_engineInitialised) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kSynthBufferMilliseconds, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return false;
        g_engineInitialised = true;
        g_engineSampleRate = rate;
    }
    espeak_SetSynthCallback(&EspeakEngine::synthCallback);
    // espeak's default voice is the voice "en".
    for (const EngineVoice& voice : listVoices()) {
        const std::string& id = voice.id;
        if (id == "en" || (id.size() > 3 && id.compare(id.size() - 3, 3, "/en") == 0)) {
            m_defaultVoice = id;
            break;
        }
    }
    return true;
}

std::vector<EngineVoice> EspeakEngine::listVoices() {
    std::vector<EngineVoice> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (; list != nullptr && *list != nullptr; ++list) {
        const espeak_VOICE* voice = *list;
        voices.push_back({voice->name ? utf8ToGbk(voice->name) : Text(),
                          voice->identifier ? voice->identifier : std::string()});
    }
    return voices;
}

bool EspeakEngine::apply(const Settings& wanted) {
    if (m_applied && *m_applied == wanted) return true;
    if (!m_applied || m_applied->voiceId != wanted.voiceId) {
        if (espeak_SetVoiceByName(wanted.voiceId.c_str()) != EE_OK) {
            m_applied.reset();
            return false;
        }
    }
    espeak_SetParameter(espeakRATE, rateToWordsPerMinute(wanted.rate), 0);
    // espeak's volume is a linear amplitude in percent, 100 its normal loudness, as ours is.
    espeak_SetParameter(espeakVOLUME, wanted.volume, 0);
    m_applied = wanted;
    return true;
}

bool EspeakEngine::synthesize(const SynthesisRequest& request, const PcmWriter& write) {
    if (!apply({request.voiceId, request.rate, request.volume})) return false;
    g_writer = &write;
    g_writerStopped = false;
    const unsigned flags = espeakCHARS_UTF8 | (request.lastRun ? espeakENDPAUSE : 0);
    const espeak_ERROR result = espeak_Synth(request.utf8.c_str(), request.utf8.size() + 1, 0, POS_CHARACTER,
                                             0, flags, nullptr, nullptr);
    g_writer = nullptr;
    if (g_writerStopped) espeak_Cancel();
    return result == EE_OK && !g_writerStopped;
}

int EspeakEngine::synthCallback(short* wav, int sampleCount, espeak_EVENT*) {
    if (g_writer == nullptr || g_writerStopped) return 1;
    if (wav != nullptr && sampleCount > 0 &&
        !(*g_writer)(std::span<const std::int16_t>(wav, static_cast<std::size_t>(sampleCount)),
                     g_engineSampleRate)) {
        g_writerStopped = true;
        return 1;
    }
    return 0;
}

} // namespace

std::unique_ptr<SpeechEngine> createEspeakEngine() {
    return std::make_unique<EspeakEngine>();
}

} // namespace zorvel
