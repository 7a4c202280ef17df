#pragma once
// One SDL audio device carries everything the player sounds: MP3 playback, the word-test media
// control and the speech PCM, each on its own mixer road so that none cuts off another. With no device
// (no sound card) every operation does nothing, silently.
// Threads: the MP3 and media operations belong to one thread (the window thread); the PcmSink
// operations may come from any thread. One AudioOutput exists at a time in a process.

#include "common/text.h"
#include "platform/sound.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace zorvel {

// Where speech PCM goes; implemented by AudioOutput, faked in tests.
class PcmSink {
  public:
    virtual ~PcmSink() = default;
    // Mono signed 16-bit samples at sampleRate Hz, appended to what is queued. Any thread.
    virtual void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) = 0;
    // The utterance pushed so far has ended: samples held back for conversion are queued too. Any thread.
    virtual void endSpeech() = 0;
    // Drops all queued speech at once. Any thread.
    virtual void flushSpeech() = 0;
    // True while queued speech has not been played out.
    virtual bool speechPending() const = 0;
    // Milliseconds of speech queued and not yet taken by the device. A speech engine holds back while
    // this is above its lead, so what is queued stays bounded whatever the length of the text.
    virtual int speechQueuedMilliseconds() const = 0;
};

class AudioOutput : public PcmSink, public SoundPlayer, public MediaControl {
  public:
    // Opens the default SDL audio device (SDL_AUDIODRIVER chooses the driver). Never null: without a
    // device the object exists and stays silent.
    static std::unique_ptr<AudioOutput> open();
    ~AudioOutput() override;

    bool hasDevice() const;

    // Plays an MP3 file once and returns at once; replaces an MP3 still playing; a missing file plays nothing
    // (and the one playing has still been stopped). file is a file-system path (UTF-8 on Linux).
    void playMp3(const std::filesystem::path& file) override;
    void stopMp3() override;
    bool mp3Playing() const override;

    // The media control 媒体播放_单词测试: each does nothing (and reports false) when nothing is open.
    // Opening decodes the whole file and closes the file open before; false when it cannot be decoded.
    bool mediaOpen(const std::filesystem::path& file) override;
    // Plays from the given position (a position past the end plays nothing but succeeds).
    bool mediaPlay(int fromMilliseconds = 0) override;
    // Plays from the current position: goes on when playing, starts at the beginning after open or stop,
    // and plays nothing once the file has played to its end.
    bool mediaPlayFromCurrent() override;
    bool mediaStop() override; // also rewinds
    void mediaClose() override;
    bool mediaIsOpen() const override;
    bool mediaPlaying() const override;

    void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) override;
    void endSpeech() override;
    // Speech the device has not yet taken is dropped at once: the device's next buffer carries no more of
    // it, so a sentence falls silent within one device buffer of a stop.
    void flushSpeech() override;
    bool speechPending() const override;
    int speechQueuedMilliseconds() const override;

    // The device buffer asked for at open, in frames: 1024 frames at 44100 Hz are 23 ms, the most a
    // sentence waits for the device to take it and the longest a stopped sentence goes on sounding.
    static constexpr int kRequestedBufferFrames = 1024;

    // Latency probes, always on (a few atomics written on the paths they watch); any thread may read
    // them. Each is empty until its event first happens, and stays without a device.
    using Clock = std::chrono::steady_clock;
    // When speech samples last became ready for the device while none were queued before (the first
    // push of a sentence, or the first after a flush).
    std::optional<Clock::time_point> lastSpeechQueued() const;
    // When the device last took the first samples of a sentence into its stream: the first device
    // buffer carrying speech after one that carried none, or after a flush.
    std::optional<Clock::time_point> lastSpeechStart() const;
    // When the device last took a buffer without speech after one with speech: the end of a sentence,
    // or the first buffer after a stop.
    std::optional<Clock::time_point> lastSpeechEnd() const;
    // Frames of speech (at the device rate) the device has taken so far.
    std::uint64_t speechFramesTaken() const;
    // The largest buffer, in frames, the device has asked the mixer to fill; 0 before its first.
    int deviceBufferFrames() const;

  private:
    AudioOutput();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zorvel
