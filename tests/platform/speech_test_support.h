/*
 * RecordingSink implements PcmSink behind one mutex, so a voice can push from its own thread while
 * the test thread reads the counters. Each push adds to a running total, to a held count and to a
 * copy of every sample; flushSpeech only zeroes the held count. Pending state and queued
 * milliseconds report the held audio only for a sink built with holdsSamples, so a voice that
 * paces itself by them otherwise sees an empty queue. espeakOnlyVoice and fliteOnlyVoice pass a
 * given sink to createSpeechVoice together with a list of exactly one engine.
 */
#pragma once
// A PcmSink that records what a speech voice hands it, and voices over one engine at a time.

#include "platform/audio.h"
#include "platform/speech_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <vector>

namespace zorvel::testing {

// Collects speech PCM. Played-out instantly unless it holds samples, in which case they stay pending
// until flushed.
class RecordingSink : public PcmSink {
  public:
    explicit RecordingSink(bool holdsSamples = false) : m_holdsSamples(holdsSamples) {}

    void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) override {
        std::lock_guard lock(m_mutex);
        m_total += samples.size();
        // m_held keeps growing across pushes until flushSpeech zeroes it, and m_mostHeld keeps the
        // peak even after that.
        m_held += samples.size();
        m_mostHeld = std::max(m_mostHeld, m_held);
        m_largestPush = std::max(m_largestPush, samples.size());
        ++m_pushes;
        // Only the last rate is kept for the millisecond figures; m_rates keeps every rate seen,
        // so a test can tell whether a voice changed rates.
        m_rate = sampleRate;
        m_rates.insert(sampleRate);
        m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    }
    void endSpeech() override {}
    void flushSpeech() override {
        std::lock_guard lock(m_mutex);
        m_held = 0;
    }
    bool speechPending() const override {
        std::lock_guard lock(m_mutex);
        return m_holdsSamples && m_held > 0;
    }
    int speechQueuedMilliseconds() const override {
        std::lock_guard lock(m_mutex);
        // Held samples at the last rate become whole milliseconds: 11025 held at 22050 Hz gives
        // 500, and 100 held at 22050 gives 4 (the division truncates).
        return m_holdsSamples && m_rate > 0
                   ? static_cast<int>(m_held * 1000 / static_cast<std::size_t>(m_rate))
                   : 0;
    }
    // The most audio ever held at once, in milliseconds.
    int mostHeldMilliseconds() const {
        std::lock_guard lock(m_mutex);
        return m_rate > 0 ? static_cast<int>(m_mostHeld * 1000 / static_cast<std::size_t>(m_rate)) : 0;
    }
    std::size_t total() const {
        std::lock_guard lock(m_mutex);
        return m_total;
    }
    int rate() const {
        std::lock_guard lock(m_mutex);
        return m_rate;
    }
    std::set<int> rates() const {
        std::lock_guard lock(m_mutex);
        return m_rates;
    }
    std::size_t largestPush() const {
        std::lock_guard lock(m_mutex);
        return m_largestPush;
    }
    std::size_t pushes() const {
        std::lock_guard lock(m_mutex);
        return m_pushes;
    }
    // Seconds from the first to the last sample above silence, at the last rate pushed.
    double voicedSeconds() const {
        std::lock_guard lock(m_mutex);
        // Samples at or below 300 in magnitude count as silence, so low noise at either end does
        // not lengthen the span.
        const auto loud = [](std::int16_t s) { return std::abs(s) > 300; };
        const auto first = std::find_if(m_samples.begin(), m_samples.end(), loud);
        const auto last = std::find_if(m_samples.rbegin(), m_samples.rend(), loud);
        if (first == m_samples.end() || m_rate <= 0) return 0;
        // last.base() points one past the last loud sample, so both ends are counted: loud samples
        // at indices 100 and 22149 at 22050 Hz give 22050 / 22050 = 1.0 second.
        return static_cast<double>(std::distance(first, last.base())) / m_rate;
    }
    std::int16_t loudest() const {
        std::lock_guard lock(m_mutex);
        // The maximum is kept as int, because the magnitude of -32768 does not fit in int16_t.
        int most = 0;
        for (std::int16_t s : m_samples)
            most = std::max(most, std::abs(static_cast<int>(s)));
        return static_cast<std::int16_t>(most);
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_samples.clear();
        m_rates.clear();
        // The rate is kept, so the millisecond figures still divide by the last rate pushed before
        // the clear.
        m_total = m_held = m_mostHeld = m_largestPush = m_pushes = 0;
    }

  private:
    // Fixed at construction; clear does not change it.
    const bool m_holdsSamples;
    mutable std::mutex m_mutex;
    std::size_t m_total = 0;
    std::size_t m_held = 0;
    std::size_t m_mostHeld = 0;
    std::size_t m_largestPush = 0;
    std::size_t m_pushes = 0;
    int m_rate = 0;
    std::set<int> m_rates;
    std::vector<std::int16_t> m_samples;
};

// One engine only, so the voice cannot move on to another engine when this one fails.
inline std::unique_ptr<SpeechVoice> espeakOnlyVoice(PcmSink& sink) {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(createEspeakEngine());
    return createSpeechVoice(sink, std::move(engines));
}

inline std::unique_ptr<SpeechVoice> fliteOnlyVoice(PcmSink& sink) {
    std::vector<std::unique_ptr<SpeechEngine>> engines;
    engines.push_back(createFliteEngine());
    return createSpeechVoice(sink, std::move(engines));
}

} // namespace zorvel::testing
