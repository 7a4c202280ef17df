/*
 * Fakes a speech voice that keeps its catalogue, selection, rate and volume in memory and records
 * select, speak and stop calls. Speaking stays true until stop() or finishSpeaking().
 */
#include "platform/fakes/speech_fake.h"

#include <algorithm>
#include <utility>

namespace zorvel {

FakeSpeechVoice::FakeSpeechVoice(std::vector<Text> voices) : m_voices(std::move(voices)) {
    const int chosen = firstChineseVoice(m_voices);
    if (chosen >= 0) m_current = m_voices[static_cast<std::size_t>(chosen)];
}

// The name is recorded before the search, so refused names appear in m_selectCalls too. An unknown
// name leaves the current voice unchanged.
bool FakeSpeechVoice::selectVoice(std::string_view name) {
    m_selectCalls.emplace_back(name);
    const auto it = std::find(m_voices.begin(), m_voices.end(), name);
    if (it == m_voices.end()) return false;
    m_current = *it;
    return true;
}

bool FakeSpeechVoice::setRate(int rate) {
    // Values outside -10 to 10 are refused and leave the previous rate in place.
    if (rate < -10 || rate > 10) return false;
    m_rate = rate;
    return true;
}

bool FakeSpeechVoice::setVolume(int volume) {
    if (volume < 0 || volume > 100) return false;
    m_volume = volume;
    return true;
}

bool FakeSpeechVoice::speak(std::string_view text) {
    m_spoken.emplace_back(text);
    m_speaking = true;
    return true;
}

bool FakeSpeechVoice::stop() {
    ++m_stopCalls;
    m_speaking = false;
    return true;
}

} // namespace zorvel
