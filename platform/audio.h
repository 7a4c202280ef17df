#pragma once
// One SDL audio device carries everything the player sounds: MP3 playback, the word-test media
// control and the speech PCM. With no device (no sound card) every operation does nothing, silently.

#include "common/text.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace zorvel {

// Where speech PCM goes; implemented by AudioOutput, faked in tests.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // Mono signed 16-bit samples at sampleRate Hz, appended to what is queued. Any thread.
    virtual void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) = 0;
    // Drops all queued speech at once. Any thread.
    virtual void flushSpeech() = 0;
    // True while queued speech has not been played out.
    virtual bool speechPending() const = 0;
};

class AudioOutput : public PcmSink {
public:
    // Opens the default SDL audio device (SDL_AUDIODRIVER chooses the driver). Never null: without a
    // device the object exists and stays silent.
    static std::unique_ptr<AudioOutput> open();
    ~AudioOutput() override;

    bool hasDevice() const;

    // Plays an MP3 file once and returns at once; replaces an MP3 still playing; a missing file plays nothing.
    void playMp3(const std::filesystem::path& file);
    void stopMp3();
    bool mp3Playing() const;

    // The media control 媒体播放_单词测试: each does nothing when nothing is open.
    bool mediaOpen(const std::filesystem::path& file);
    bool mediaPlay(int fromMilliseconds = 0);
    bool mediaStop(); // also rewinds
    void mediaClose();
    bool mediaIsOpen() const;

    void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) override;
    void flushSpeech() override;
    bool speechPending() const override;

private:
    AudioOutput();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zorvel
