#pragma once
// A SpeechEngine for tests: a fixed voice list under an engine name of the caller's choice, and a record of
// every synthesis. Each synthesis writes one short block of samples per byte of its text, at the engine's
// sample rate, so that a test sees which engine a text went to.

#include "platform/speech_engine.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvel {

// The syntheses of the fake engines of one voice, in the order they ran (on the voice's worker).
class FakeEngineLog {
  public:
    struct Call {
        std::string engine;
        std::string voiceId;
        std::string utf8;
        bool lastRun = true;
        bool operator==(const Call&) const = default;
    };
    void add(Call call);
    std::vector<Call> calls() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

class FakeSpeechEngine : public SpeechEngine {
  public:
    // startsOk false: the engine is missing, as Flite is where its libraries are not installed.
    FakeSpeechEngine(std::shared_ptr<FakeEngineLog> log, std::string name, std::vector<EngineVoice> voices,
                     int sampleRate, bool startsOk = true);

    std::string_view engineName() const override { return m_name; }
    bool start() override { return m_startsOk; }
    std::vector<EngineVoice> listVoices() override { return m_voices; }
    std::string defaultVoice() const override { return {}; }
    bool synthesize(const SynthesisRequest& request, const PcmWriter& write) override;

  private:
    std::shared_ptr<FakeEngineLog> m_log;
    std::string m_name;
    std::vector<EngineVoice> m_voices;
    int m_sampleRate;
    bool m_startsOk;
};

} // namespace zorvel
