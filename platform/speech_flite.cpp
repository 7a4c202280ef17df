// The Flite 2.2 engine, in process. Its libraries are loaded at run time, so that the program runs on
// espeak-ng alone where they are not installed; once loaded they stay for the life of the process, as do
// the voices registered from them (Flite keeps its language list and voices in global state).
// Flite hands its audio over in chunks as it makes them (the voice's "streaming_info"), but only after its
// front end has run over the whole text it was given, so a text is handed over sentence by sentence: the
// first samples of a sentence come a few milliseconds after the click.

#include "platform/speech_engine.h"
#include "platform/speech_runs.h"

#include <flite/flite.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel {

namespace {

struct FliteVoiceSpec {
    const char* id;
    const char* library;
    const char* registerFunction;
    const char* name; // ours: language, accent and voice
    // Words a minute at the voice's own pace, on the scale of rateToWordsPerMinute: measured on a
    // paragraph of the textbook's English against espeak-ng en-us at rate 0.
    double wordsPerMinute;
    // Makes the voice as loud as espeak-ng en-us at the same volume (measured RMS of speech).
    float gain;
};

constexpr FliteVoiceSpec kVoices[] = {
    {"cmu_us_rms", "libflite_cmu_us_rms.so.1", "register_cmu_us_rms", "English (American), deep male voice",
     158, 1.0f},
    {"cmu_us_slt", "libflite_cmu_us_slt.so.1", "register_cmu_us_slt", "English (American), female voice", 179,
     0.55f},
    {"cmu_us_awb", "libflite_cmu_us_awb.so.1", "register_cmu_us_awb", "English (Scottish), male voice", 178,
     0.95f},
    {"cmu_us_kal16", "libflite_cmu_us_kal16.so.1", "register_cmu_us_kal16",
     "English (American), light male voice", 168, 2.0f},
};

// Flite starts every text with up to a quarter second of silence; more than this much of it is dropped,
// so that a run following another one does not wait behind a gap.
constexpr int kLeadingSilenceMilliseconds = 50;
constexpr int kSilenceLevel = 300;
// A sentence longer than this is handed over in pieces cut at blanks, to keep the first sample early and
// Flite's memory small whatever the text.
constexpr std::size_t kLongestPiece = 300;

// The functions of Flite that the engine calls, bound at run time.
struct FliteApi {
    decltype(&flite_init) init = nullptr;
    decltype(&flite_add_lang) addLang = nullptr;
    decltype(&flite_text_to_speech) textToSpeech = nullptr;
    decltype(&flite_feat_set) featSet = nullptr;
    decltype(&flite_feat_set_float) featSetFloat = nullptr;
    decltype(&new_audio_streaming_info) newStreamingInfo = nullptr;
    decltype(&audio_streaming_info_val) streamingInfoVal = nullptr;
};

struct RegisteredVoice {
    const FliteVoiceSpec* spec = nullptr;
    cst_voice* voice = nullptr;
};

struct FliteLibraries {
    FliteApi api;
    std::vector<RegisteredVoice> voices;
};

template <class Function> bool bind(void* library, const char* name, Function* function) {
    *function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
    return *function != nullptr;
}

// What the streaming callback works for: set by synthesize around each Flite call, on the engine's thread.
struct StreamTarget {
    const PcmWriter* write = nullptr;
    float scale = 1.0f;
    int leadingSilenceKept = 0;
    bool leading = true;
    bool stopped = false;
    std::vector<std::int16_t> scaled;
};
StreamTarget* g_target = nullptr;

int streamChunk(const cst_wave* wave, int start, int size, int, cst_audio_streaming_info*) {
    StreamTarget* target = g_target;
    if (target == nullptr || target->stopped) return CST_AUDIO_STREAM_STOP;
    const short* samples = wave->samples + start;
    int from = 0;
    target->scaled.clear();
    if (target->leading) {
        int onset = 0;
        while (onset < size && std::abs(samples[onset]) <= kSilenceLevel)
            ++onset;
        const int allowed =
            wave->sample_rate * kLeadingSilenceMilliseconds / 1000 - target->leadingSilenceKept;
        const int kept = std::clamp(onset, 0, std::max(allowed, 0));
        target->leadingSilenceKept += kept;
        for (int i = 0; i < kept; ++i)
            target->scaled.push_back(static_cast<std::int16_t>(samples[i] * target->scale));
        from = onset;
        target->leading = onset == size;
    }
    for (int i = from; i < size; ++i)
        target->scaled.push_back(
            static_cast<std::int16_t>(std::clamp(samples[i] * target->scale, -32768.0f, 32767.0f)));
    if (!target->scaled.empty() && !(*target->write)(target->scaled, wave->sample_rate)) {
        target->stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }
    return CST_AUDIO_STREAM_CONT;
}

// Loads Flite and registers its voices, once per library folder; null when Flite cannot be loaded or no
// voice registers. Guarded by the caller's lock.
const FliteLibraries* loadFlite(const std::string& dir) {
    static std::map<std::string, FliteLibraries> loaded;
    if (auto it = loaded.find(dir); it != loaded.end()) return &it->second;

    const auto open = [&dir](const char* name) {
        return dlopen((dir + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    };
    void* core = open("libflite.so.1");
    void* english = open("libflite_usenglish.so.1");
    void* lexicon = open("libflite_cmulex.so.1");
    FliteLibraries flite;
    FliteApi& api = flite.api;
    void (*languageInit)(cst_voice*) = nullptr;
    cst_lexicon* (*lexiconInit)() = nullptr;
    const bool bound =
        bind(core, "flite_init", &api.init) && bind(core, "flite_add_lang", &api.addLang) &&
        bind(core, "flite_text_to_speech", &api.textToSpeech) && bind(core, "flite_feat_set", &api.featSet) &&
        bind(core, "flite_feat_set_float", &api.featSetFloat) &&
        bind(core, "new_audio_streaming_info", &api.newStreamingInfo) &&
        bind(core, "audio_streaming_info_val", &api.streamingInfoVal) &&
        bind(english, "usenglish_init", &languageInit) && bind(lexicon, "cmulex_init", &lexiconInit);
    if (!bound) return nullptr; // what did load stays loaded: harmless, and unloading Flite is not safe
    api.init();
    api.addLang("eng", languageInit, lexiconInit);
    api.addLang("usenglish", languageInit, lexiconInit);

    for (const FliteVoiceSpec& spec : kVoices) {
        cst_voice* (*registerVoice)(const char*) = nullptr;
        if (!bind(open(spec.library), spec.registerFunction, &registerVoice)) continue;
        cst_voice* voice = registerVoice(nullptr);
        cst_audio_streaming_info* streaming = voice ? api.newStreamingInfo() : nullptr;
        if (!streaming) continue;
        streaming->asc = &streamChunk;
        api.featSet(voice->features, "streaming_info", api.streamingInfoVal(streaming)); // the voice owns it
        flite.voices.push_back({&spec, voice});
    }
    if (flite.voices.empty()) return nullptr;
    return &loaded.emplace(dir, std::move(flite)).first->second;
}

std::mutex g_loadMutex;
std::atomic<bool> g_engineInUse{false};

bool endsSentence(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c != '.' && c != '!' && c != '?' && c != ';') return false;
    if (at + 1 < text.size() && text[at + 1] != ' ') return false;
    if (c != '.') return true;
    // "Mr. Smith" goes on.
    std::size_t wordStart = at;
    while (wordStart > 0 && std::isalpha(static_cast<unsigned char>(text[wordStart - 1])))
        --wordStart;
    static const char* const kAbbreviations[] = {"Mr", "Mrs", "Ms", "Dr", "St"};
    const std::string_view word = text.substr(wordStart, at - wordStart);
    return std::none_of(std::begin(kAbbreviations), std::end(kAbbreviations),
                        [&](const char* a) { return word == a; });
}

// The next of the pieces Flite gets one at a time, from at on: a sentence, a long one cut at a blank; at
// moves past it. Empty once the text is used up. first: no piece has been taken yet. Cut one at a time,
// so that a long text is not held a second time in pieces.
std::string_view nextPiece(std::string_view text, std::size_t& at, bool first) {
    while (at < text.size()) {
        const std::size_t begin = at;
        for (;; ++at) {
            const bool tooLong = at + 1 - begin >= kLongestPiece && text[at] == ' ';
            // The first clause goes first on its own: the first sample then comes after the front end has
            // run over a few words, and a comma is a break in the voice's own phrasing anyway.
            const bool firstClause = first && text[at] == ',' && at + 1 < text.size() && text[at + 1] == ' ';
            if (endsSentence(text, at) || firstClause || tooLong || at + 1 == text.size()) break;
        }
        ++at;
        const std::string_view piece = text.substr(begin, at - begin);
        if (piece.find_first_not_of(" \t\r\n") != std::string_view::npos) return piece;
    }
    return {};
}

class FliteEngine final : public SpeechEngine {
  public:
    explicit FliteEngine(std::string libraryDir) : m_libraryDir(std::move(libraryDir)) {}
    ~FliteEngine() override {
        if (m_ownsEngine) g_engineInUse = false;
    }

    std::string_view engineName() const override { return "flite"; }
    bool start() override;
    std::vector<EngineVoice> listVoices() override;
    std::string defaultVoice() const override { return {}; }
    bool synthesize(const SynthesisRequest& request, const PcmWriter& write) override;

  private:
    std::string m_libraryDir;
    bool m_ownsEngine = false;
    const FliteLibraries* m_flite = nullptr;
};

bool FliteEngine::start() {
    bool expected = false;
    if (!g_engineInUse.compare_exchange_strong(expected, true)) return false;
    m_ownsEngine = true;
    std::lock_guard lock(g_loadMutex);
    std::string dir = m_libraryDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    m_flite = loadFlite(dir);
    return m_flite != nullptr;
}

std::vector<EngineVoice> FliteEngine::listVoices() {
    std::vector<EngineVoice> voices;
    if (m_flite)
        for (const RegisteredVoice& v : m_flite->voices)
            voices.push_back({v.spec->name, v.spec->id});
    return voices;
}

bool FliteEngine::synthesize(const SynthesisRequest& request, const PcmWriter& write) {
    if (!m_flite) return false;
    const auto found = std::find_if(m_flite->voices.begin(), m_flite->voices.end(),
                                    [&](const RegisteredVoice& v) { return request.voiceId == v.spec->id; });
    if (found == m_flite->voices.end()) return false;
    // Above 1 is slower: the voice's own pace over the pace asked for.
    m_flite->api.featSetFloat(
        found->voice->features, "duration_stretch",
        static_cast<float>(found->spec->wordsPerMinute / rateToWordsPerMinute(request.rate)));
    StreamTarget target;
    target.write = &write;
    target.scale = found->spec->gain * static_cast<float>(request.volume) / 100.0f;
    // The Latin runs of a Chinese voice come plain already and are not copied again.
    std::string converted;
    std::string_view plain = request.utf8;
    if (!isPlainEnglish(plain)) {
        converted = plainEnglishText(plain);
        plain = converted;
    }
    std::string piece; // Flite takes a C string
    std::size_t at = 0;
    for (std::string_view next = nextPiece(plain, at, true); !next.empty();
         next = nextPiece(plain, at, false)) {
        piece.assign(next);
        target.leading = true;
        target.leadingSilenceKept = 0;
        g_target = &target;
        m_flite->api.textToSpeech(piece.c_str(), found->voice, "none");
        g_target = nullptr;
        if (target.stopped) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SpeechEngine> createFliteEngine(std::string libraryDir) {
    return std::make_unique<FliteEngine>(std::move(libraryDir));
}

} // namespace zorvel
