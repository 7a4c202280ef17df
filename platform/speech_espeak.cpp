// The speech voice over espeak-ng. espeak keeps global state and is not thread-safe, so one worker thread
// of ours makes every espeak_* call, in SYNCHRONOUS mode: espeak_Synth returns when the text is
// synthesised, and meanwhile the synthesis callback hands the PCM to the sink (which plays it in real time
// as it comes). espeak makes audio about a hundred times faster than it plays, so the callback holds
// synthesis back while the sink has more than a short lead queued: memory stays bounded whatever the
// length of the text. Stopping bumps a generation number and wakes that wait: the callback of an older
// generation pushes nothing and aborts the synthesis, and the sink drops what it still holds.
// Only one espeak voice exists at a time in a process. espeak-ng 1.51 hangs in espeak_Terminate after it
// has been initialised a second time in a process, so the engine is initialised by the first voice's
// worker and then kept until the process ends; later voices' workers reuse it (one after another, never
// at the same time, so its global state is still touched by one thread at a time).

#include "platform/audio.h"
#include "platform/speech.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zorvel {

namespace {

// The length of audio espeak synthesises before each callback. Short, so that the first samples of a
// sentence reach the device a fraction of a millisecond after synthesis starts rather than once a long
// buffer is full (espeak makes audio about a hundred times faster than it plays); each callback is cheap.
constexpr int kSynthBufferMilliseconds = 20;

// How far synthesis may run ahead of the device: enough to ride out a busy machine, small enough that a
// text of any length holds well under a megabyte of queued audio (44.1 kHz stereo is 176 KB a second).
constexpr int kLeadMilliseconds = 2000;
// How often a held-back synthesis looks at the sink again; a stop wakes it at once.
constexpr std::chrono::milliseconds kLeadPoll{10};

// The rate -10..10 as words per minute: 0 is espeak's normal 175; each side is geometric, reaching
// espeak's documented slowest (80) at -10 and its fastest (450) at 10. Rate 5 gives 281, -5 gives 118.
int rateToWordsPerMinute(int rate) {
    const double normal = espeakRATE_NORMAL;
    const double end = rate >= 0 ? espeakRATE_MAXIMUM : espeakRATE_MINIMUM;
    return static_cast<int>(std::lround(normal * std::pow(end / normal, std::abs(rate) / 10.0)));
}

struct VoiceEntry {
    Text name; // GBK
    std::string identifier;
};

// Runs on the worker only.
std::vector<VoiceEntry> listEngineVoices() {
    std::vector<VoiceEntry> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (; list != nullptr && *list != nullptr; ++list) {
        const espeak_VOICE* voice = *list;
        voices.push_back({voice->name ? utf8ToGbk(voice->name) : Text(),
                          voice->identifier ? voice->identifier : std::string()});
    }
    return voices;
}

std::atomic<bool> g_engineInUse{false};
// Guarded by g_engineInUse: only the worker of the one voice reads or writes them.
bool g_engineInitialised = false;
int g_engineSampleRate = 0;

class EspeakVoice final : public SpeechVoice {
  public:
    explicit EspeakVoice(PcmSink& sink) : m_sink(sink) {}
    ~EspeakVoice() override;

    // Starts the worker and the engine; false when the engine cannot start (the worker has then ended).
    bool start();

    std::vector<Text> voiceNames() const override;
    bool selectVoice(std::string_view name) override;
    Text currentVoice() const override;
    bool setRate(int rate) override;
    int rate() const override;
    bool setVolume(int volume) override;
    int volume() const override;
    bool speak(std::string_view text) override;
    bool stop() override;
    bool isSpeaking() const override;

  private:
    struct Utterance {
        std::string utf8;
        std::uint64_t generation = 0;
    };
    struct Settings {
        std::string identifier;
        int rate = 0;
        int volume = 100;
        bool operator==(const Settings&) const = default;
    };

    static int synthCallback(short* wav, int sampleCount, espeak_EVENT* events);
    // Worker only, with m_mutex held by lock: runs the waiting tasks, unlocking around each.
    void runTasks(std::unique_lock<std::mutex>& lock);
    // Worker only, with m_mutex held: true once the utterance being synthesised has been stopped.
    bool synthesisStopped() const { return m_quit || m_synthGeneration != m_generation; }
    void run(std::promise<bool> started);
    bool startEngine();
    void applySettings(const Settings& wanted);
    // Runs task on the worker between utterances and waits for it; false when the worker has ended.
    bool runOnWorker(std::function<void()> task) const;

    PcmSink& m_sink;
    std::thread m_worker;
    int m_sampleRate = 22050;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::deque<std::function<void()>> m_tasks;
    std::deque<Utterance> m_utterances;
    bool m_quit = false;
    bool m_synthesizing = false;
    std::uint64_t m_generation = 0;
    std::uint64_t m_synthGeneration = 0;
    mutable std::vector<VoiceEntry> m_voices;
    Text m_currentName;
    Settings m_wanted;
    // Worker only: what espeak has been told.
    std::optional<Settings> m_applied;
};

EspeakVoice* g_synthesizing = nullptr; // written and read on the worker only

EspeakVoice::~EspeakVoice() {
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            ++m_generation;
            m_utterances.clear();
            m_sink.flushSpeech();
        }
        m_wake.notify_all();
        m_worker.join();
    }
    g_engineInUse = false;
}

bool EspeakVoice::start() {
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    m_worker = std::thread(&EspeakVoice::run, this, std::move(started));
    if (result.get()) return true;
    m_worker.join();
    return false;
}

bool EspeakVoice::startEngine() {
    if (!g_engineInitialised) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kSynthBufferMilliseconds, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return false;
        g_engineInitialised = true;
        g_engineSampleRate = rate;
    }
    m_sampleRate = g_engineSampleRate;
    espeak_SetSynthCallback(&EspeakVoice::synthCallback);

    std::vector<VoiceEntry> voices = listEngineVoices();
    if (voices.empty()) return false;
    std::vector<Text> names;
    for (const VoiceEntry& v : voices)
        names.push_back(v.name);
    int chosen = firstChineseVoice(names);
    if (chosen < 0) {
        // The engine's default voice stays: espeak's default is the voice "en".
        for (std::size_t i = 0; i < voices.size() && chosen < 0; ++i) {
            const std::string& id = voices[i].identifier;
            if (id == "en" || (id.size() > 3 && id.compare(id.size() - 3, 3, "/en") == 0))
                chosen = static_cast<int>(i);
        }
        if (chosen < 0) chosen = 0;
    }
    Settings initial;
    initial.identifier = voices[static_cast<std::size_t>(chosen)].identifier;
    if (espeak_SetVoiceByName(initial.identifier.c_str()) != EE_OK) return false;
    {
        std::lock_guard lock(m_mutex);
        m_voices = std::move(voices);
        m_currentName = m_voices[static_cast<std::size_t>(chosen)].name;
        m_wanted = initial;
    }
    applySettings(initial);
    return true;
}

void EspeakVoice::applySettings(const Settings& wanted) {
    if (m_applied && *m_applied == wanted) return;
    if (!m_applied || m_applied->identifier != wanted.identifier)
        espeak_SetVoiceByName(wanted.identifier.c_str());
    espeak_SetParameter(espeakRATE, rateToWordsPerMinute(wanted.rate), 0);
    espeak_SetParameter(espeakVOLUME, wanted.volume, 0);
    m_applied = wanted;
}

void EspeakVoice::run(std::promise<bool> started) {
    if (!startEngine()) {
        started.set_value(false);
        return;
    }
    started.set_value(true);

    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_tasks.empty() || !m_utterances.empty(); });
        if (m_quit) break;
        if (!m_tasks.empty()) {
            runTasks(lock);
            continue;
        }
        Utterance utterance = std::move(m_utterances.front());
        m_utterances.pop_front();
        m_synthesizing = true;
        m_synthGeneration = utterance.generation;
        const Settings wanted = m_wanted;
        lock.unlock();

        applySettings(wanted);
        g_synthesizing = this;
        espeak_Synth(utterance.utf8.c_str(), utterance.utf8.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
        g_synthesizing = nullptr;

        lock.lock();
        const bool stopped = m_synthGeneration != m_generation;
        m_synthesizing = false;
        if (stopped) {
            lock.unlock();
            espeak_Cancel();
            lock.lock();
        }
    }
    // Tasks still waiting are dropped: their callers see the worker end.
    m_tasks.clear();
}

int EspeakVoice::synthCallback(short* wav, int sampleCount, espeak_EVENT*) {
    EspeakVoice* self = g_synthesizing;
    if (self == nullptr) return 1;
    // The push happens under our mutex so that stop(), which flushes the sink under it, can never be
    // followed by samples of the utterance it stopped.
    std::unique_lock lock(self->m_mutex);
    // Held back while the device has its lead; the window thread's tasks (listing the voices) run
    // meanwhile, so that they never wait for a long text to be spoken. espeak is paused inside this
    // callback on this very thread, so its state is still touched by one thread at a time.
    while (!self->synthesisStopped() && self->m_sink.speechQueuedMilliseconds() > kLeadMilliseconds) {
        if (!self->m_tasks.empty())
            self->runTasks(lock);
        else
            self->m_wake.wait_for(lock, kLeadPoll);
    }
    if (self->synthesisStopped()) return 1;
    if (wav != nullptr && sampleCount > 0)
        self->m_sink.pushSpeech(std::span<const std::int16_t>(wav, static_cast<std::size_t>(sampleCount)),
                                self->m_sampleRate);
    return 0;
}

void EspeakVoice::runTasks(std::unique_lock<std::mutex>& lock) {
    while (!m_tasks.empty()) {
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

bool EspeakVoice::runOnWorker(std::function<void()> task) const {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_quit) return false;
        // The promise is kept alive by the task; a task dropped at shutdown breaks it.
        m_tasks.push_back([task = std::move(task), done] {
            task();
            done->set_value();
        });
    }
    m_wake.notify_all();
    try {
        finished.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

std::vector<Text> EspeakVoice::voiceNames() const {
    std::vector<VoiceEntry> voices;
    // Listed afresh, so that a voice installed meanwhile appears.
    runOnWorker([&voices] { voices = listEngineVoices(); });
    std::vector<Text> names;
    for (const VoiceEntry& v : voices)
        names.push_back(v.name);
    std::lock_guard lock(m_mutex);
    if (!voices.empty()) m_voices = std::move(voices);
    return names;
}

bool EspeakVoice::selectVoice(std::string_view name) {
    std::lock_guard lock(m_mutex);
    for (const VoiceEntry& v : m_voices) {
        if (v.name == name) {
            m_wanted.identifier = v.identifier;
            m_currentName = v.name;
            return true;
        }
    }
    return false;
}

Text EspeakVoice::currentVoice() const {
    std::lock_guard lock(m_mutex);
    return m_currentName;
}

bool EspeakVoice::setRate(int rate) {
    if (rate < -10 || rate > 10) return false;
    std::lock_guard lock(m_mutex);
    m_wanted.rate = rate;
    return true;
}

int EspeakVoice::rate() const {
    std::lock_guard lock(m_mutex);
    return m_wanted.rate;
}

bool EspeakVoice::setVolume(int volume) {
    if (volume < 0 || volume > 100) return false;
    std::lock_guard lock(m_mutex);
    m_wanted.volume = volume;
    return true;
}

int EspeakVoice::volume() const {
    std::lock_guard lock(m_mutex);
    return m_wanted.volume;
}

bool EspeakVoice::speak(std::string_view text) {
    if (text.empty()) return true;
    {
        std::lock_guard lock(m_mutex);
        m_utterances.push_back({gbkToUtf8(text), m_generation});
    }
    m_wake.notify_all();
    return true;
}

bool EspeakVoice::stop() {
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_utterances.clear();
        m_sink.flushSpeech();
    }
    m_wake.notify_all(); // a synthesis held back for the device ends at once
    return true;
}

bool EspeakVoice::isSpeaking() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_synthesizing || !m_utterances.empty()) return true;
    }
    return m_sink.speechPending();
}

} // namespace

std::unique_ptr<SpeechVoice> createSpeechVoice(PcmSink& sink) {
    bool expected = false;
    if (!g_engineInUse.compare_exchange_strong(expected, true)) return nullptr;
    auto voice = std::make_unique<EspeakVoice>(sink);
    if (!voice->start()) return nullptr; // the destructor frees the engine for a later attempt
    return voice;
}

} // namespace zorvel
