// The speech voice over its engines. One worker thread of ours makes every engine call (espeak-ng keeps
// global state and is not thread-safe): it takes the utterances in turn and has the engine of each run
// synthesise it, in SYNCHRONOUS fashion, while the PCM goes to the sink as it is made. Engines make audio
// far faster than it plays, so the writer holds synthesis back while the sink has more than a short lead
// queued: memory stays bounded whatever the length of the text. Stopping bumps a generation number and
// wakes that wait: the writer of an older generation pushes nothing and stops its engine, and the sink
// drops what it still holds, so a stop ends the whole utterance whichever run is playing.

#include "platform/audio.h"
#include "platform/speech_engine.h"
#include "platform/speech_runs.h"

#include <chrono>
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

// How far synthesis may run ahead of the device: enough to ride out a busy machine, small enough that a
// text of any length holds well under a megabyte of queued audio (44.1 kHz stereo is 176 KB a second).
constexpr int kLeadMilliseconds = 2000;
// How often a held-back synthesis looks at the sink again; a stop wakes it at once.
constexpr std::chrono::milliseconds kLeadPoll{10};

class EngineSpeechVoice final : public SpeechVoice {
  public:
    EngineSpeechVoice(PcmSink& sink, std::vector<std::unique_ptr<SpeechEngine>> engines,
                      std::span<const EnglishVoiceKey> englishVoices)
        : m_sink(sink), m_engines(std::move(engines)),
          m_englishVoices(englishVoices.begin(), englishVoices.end()) {}
    ~EngineSpeechVoice() override;

    // Starts the worker and the engines; false when no engine starts (the worker has then ended).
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
    struct Entry {
        Text name;
        std::size_t engine = 0;
        std::string id;
    };
    struct Utterance {
        Text gbk;
        std::uint64_t generation = 0;
    };
    struct Settings {
        Entry voice;
        int rate = 0;
        int volume = 100;
    };

    void run(std::promise<bool> started);
    bool startEngines();
    // Worker only: the voices of every engine, engine after engine.
    std::vector<Entry> listAllVoices() const;
    // Worker only, without m_mutex: speaks one utterance run by run.
    void speakUtterance(const Utterance& utterance, const Settings& settings);
    // Worker only, m_mutex held: the English voice for the Latin runs of a Chinese voice.
    std::optional<Entry> englishVoiceLocked() const;
    // Worker only, from the engines: holds back for the lead, then hands the samples to the sink.
    bool write(std::span<const std::int16_t> samples, int sampleRate, std::uint64_t generation);
    bool stoppedLocked(std::uint64_t generation) const { return m_quit || generation != m_generation; }
    // Worker only, with m_mutex held by lock: runs the waiting tasks, unlocking around each.
    void runTasks(std::unique_lock<std::mutex>& lock) const;
    // Runs task on the worker between utterances (or while synthesis is held back) and waits for it;
    // false when the worker has ended.
    bool runOnWorker(std::function<void()> task) const;

    PcmSink& m_sink;
    std::vector<std::unique_ptr<SpeechEngine>> m_engines; // those that started, once the worker runs
    const std::vector<EnglishVoiceKey> m_englishVoices;
    std::thread m_worker;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::deque<std::function<void()>> m_tasks;
    std::deque<Utterance> m_utterances;
    bool m_quit = false;
    bool m_synthesizing = false;
    std::uint64_t m_generation = 0;
    mutable std::vector<Entry> m_voices;
    Settings m_wanted;
};

EngineSpeechVoice::~EngineSpeechVoice() {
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
}

bool EngineSpeechVoice::start() {
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    m_worker = std::thread(&EngineSpeechVoice::run, this, std::move(started));
    if (result.get()) return true;
    m_worker.join();
    return false;
}

std::vector<EngineSpeechVoice::Entry> EngineSpeechVoice::listAllVoices() const {
    std::vector<Entry> all;
    for (std::size_t e = 0; e < m_engines.size(); ++e)
        for (EngineVoice& voice : m_engines[e]->listVoices())
            all.push_back({std::move(voice.name), e, std::move(voice.id)});
    return all;
}

bool EngineSpeechVoice::startEngines() {
    std::erase_if(m_engines,
                  [](const std::unique_ptr<SpeechEngine>& engine) { return !engine || !engine->start(); });
    std::vector<Entry> voices = listAllVoices();
    if (voices.empty()) return false;
    std::vector<Text> names;
    for (const Entry& v : voices)
        names.push_back(v.name);
    int chosen = firstChineseVoice(names);
    if (chosen < 0) {
        const std::string fallback = m_engines.front()->defaultVoice();
        chosen = 0;
        for (std::size_t i = 0; i < voices.size(); ++i)
            if (voices[i].engine == 0 && voices[i].id == fallback) {
                chosen = static_cast<int>(i);
                break;
            }
    }
    std::lock_guard lock(m_mutex);
    m_voices = std::move(voices);
    m_wanted.voice = m_voices[static_cast<std::size_t>(chosen)];
    return true;
}

void EngineSpeechVoice::run(std::promise<bool> started) {
    if (!startEngines()) {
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
        const Settings settings = m_wanted;
        lock.unlock();
        speakUtterance(utterance, settings);
        lock.lock();
        m_synthesizing = false;
    }
    // Tasks still waiting are dropped: their callers see the worker end.
    m_tasks.clear();
}

std::optional<EngineSpeechVoice::Entry> EngineSpeechVoice::englishVoiceLocked() const {
    for (const EnglishVoiceKey& key : m_englishVoices)
        for (const Entry& v : m_voices)
            if (m_engines[v.engine]->engineName() == key.engine && v.id == key.voiceId) return v;
    return std::nullopt;
}

void EngineSpeechVoice::speakUtterance(const Utterance& utterance, const Settings& settings) {
    std::optional<Entry> english;
    if (isChineseVoiceName(settings.voice.name)) {
        std::lock_guard lock(m_mutex);
        english = englishVoiceLocked();
    }
    // A Chinese voice reads the English as English: its Latin-script runs go to the English voice.
    std::vector<SpeechRun> runs;
    if (english)
        runs = splitSpeechRuns(utterance.gbk);
    else
        runs.push_back({false, utterance.gbk});

    const PcmWriter writer = [this, generation = utterance.generation](std::span<const std::int16_t> samples,
                                                                       int sampleRate) {
        return write(samples, sampleRate, generation);
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Entry& voice = runs[i].latin ? *english : settings.voice;
        SynthesisRequest request;
        request.voiceId = voice.id;
        request.utf8 = gbkToUtf8(runs[i].text);
        if (runs[i].latin && !isPlainEnglish(request.utf8)) request.utf8 = plainEnglishText(request.utf8);
        request.rate = settings.rate;
        request.volume = settings.volume;
        request.lastRun = i + 1 == runs.size();
        if (!m_engines[voice.engine]->synthesize(request, writer)) return;
        std::lock_guard lock(m_mutex);
        if (stoppedLocked(utterance.generation)) return;
    }
    std::lock_guard lock(m_mutex);
    if (!stoppedLocked(utterance.generation)) m_sink.endSpeech();
}

bool EngineSpeechVoice::write(std::span<const std::int16_t> samples, int sampleRate,
                              std::uint64_t generation) {
    // The push happens under our mutex so that stop(), which flushes the sink under it, can never be
    // followed by samples of the utterance it stopped.
    std::unique_lock lock(m_mutex);
    // Held back while the device has its lead; the window thread's tasks (listing the voices) run
    // meanwhile, so that they never wait for a long text to be spoken. The engine is paused inside this
    // call on this very thread, so its state is still touched by one thread at a time.
    while (!stoppedLocked(generation) && m_sink.speechQueuedMilliseconds() > kLeadMilliseconds) {
        if (!m_tasks.empty())
            runTasks(lock);
        else
            m_wake.wait_for(lock, kLeadPoll);
    }
    if (stoppedLocked(generation)) return false;
    if (!samples.empty() && sampleRate > 0) m_sink.pushSpeech(samples, sampleRate);
    return true;
}

void EngineSpeechVoice::runTasks(std::unique_lock<std::mutex>& lock) const {
    while (!m_tasks.empty()) {
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

bool EngineSpeechVoice::runOnWorker(std::function<void()> task) const {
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

std::vector<Text> EngineSpeechVoice::voiceNames() const {
    std::vector<Entry> voices;
    // Listed afresh, so that a voice installed meanwhile appears.
    runOnWorker([this, &voices] { voices = listAllVoices(); });
    std::vector<Text> names;
    for (const Entry& v : voices)
        names.push_back(v.name);
    std::lock_guard lock(m_mutex);
    if (!voices.empty()) m_voices = std::move(voices);
    return names;
}

bool EngineSpeechVoice::selectVoice(std::string_view name) {
    std::lock_guard lock(m_mutex);
    for (const Entry& v : m_voices) {
        if (v.name == name) {
            m_wanted.voice = v;
            return true;
        }
    }
    return false;
}

Text EngineSpeechVoice::currentVoice() const {
    std::lock_guard lock(m_mutex);
    return m_wanted.voice.name;
}

bool EngineSpeechVoice::setRate(int rate) {
    if (rate < -10 || rate > 10) return false;
    std::lock_guard lock(m_mutex);
    m_wanted.rate = rate;
    return true;
}

int EngineSpeechVoice::rate() const {
    std::lock_guard lock(m_mutex);
    return m_wanted.rate;
}

bool EngineSpeechVoice::setVolume(int volume) {
    if (volume < 0 || volume > 100) return false;
    std::lock_guard lock(m_mutex);
    m_wanted.volume = volume;
    return true;
}

int EngineSpeechVoice::volume() const {
    std::lock_guard lock(m_mutex);
    return m_wanted.volume;
}

bool EngineSpeechVoice::speak(std::string_view text) {
    if (text.empty()) return true;
    {
        std::lock_guard lock(m_mutex);
        m_utterances.push_back({Text(text), m_generation});
    }
    m_wake.notify_all();
    return true;
}

bool EngineSpeechVoice::stop() {
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_utterances.clear();
        m_sink.flushSpeech();
    }
    m_wake.notify_all(); // a synthesis held back for the device ends at once
    return true;
}

bool EngineSpeechVoice::isSpeaking() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_synthesizing || !m_utterances.empty()) return true;
    }
    return m_sink.speechPending();
}

} // namespace

std::unique_ptr<SpeechVoice> createSpeechVoice(PcmSink& sink,
                                               std::vector<std::unique_ptr<SpeechEngine>> engines,
                                               std::span<const EnglishVoiceKey> englishVoices) {
    auto voice = std::make_unique<EngineSpeechVoice>(sink, std::move(engines), englishVoices);
    if (!voice->start()) return nullptr;
    return voice;
}

std::unique_ptr<SpeechVoice> createSpeechVoice(PcmSink& sink) {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(createEspeakEngine());
    engines.push_back(createFliteEngine());
    return createSpeechVoice(sink, std::move(engines));
}

} // namespace zorvel
