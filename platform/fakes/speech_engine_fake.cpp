/*
 * Records every synthesis in a log that several engines share. The log is guarded by a mutex so
 * that calls() can copy it on any thread.
 */
#include "platform/fakes/speech_engine_fake.h"

#include <utility>

namespace zorvel {

void FakeEngineLog::add(Call call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<FakeEngineLog::Call> FakeEngineLog::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

FakeSpeechEngine::FakeSpeechEngine(std::shared_ptr<FakeEngineLog> log, std::string name,
                                   std::vector<EngineVoice> voices, int sampleRate, bool startsOk)
    : m_log(std::move(log)), m_name(std::move(name)), m_voices(std::move(voices)), m_sampleRate(sampleRate),
      m_startsOk(startsOk) {}

bool FakeSpeechEngine::synthesize(const SynthesisRequest& request, const PcmWriter& write) {
    m_log->add({m_name, request.voiceId, request.utf8, request.lastRun});
    // Each block holds 64 samples of volume times 100; a volume of 2 gives samples of 200. One
    // block goes out per byte of text, so "abc" writes three.
    const std::vector<std::int16_t> block(64, static_cast<std::int16_t>(request.volume * 100));
    for (std::size_t i = 0; i < request.utf8.size(); ++i)
        if (!write(block, m_sampleRate)) return false;
    return true;
}

} // namespace zorvel
