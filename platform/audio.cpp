// One SDL_mixer device carries the three sound sources, each on its own road so that none cuts off another:
//  - MP3 playback uses SDL_mixer's single music stream (decoded as it plays);
//  - the media control decodes its whole file into a chunk and plays it on reserved channel 0; playing
//    from a position plays a view chunk that starts inside the decoded samples;
//  - speech plays on reserved channel 1, which loops a silent chunk forever; a channel effect replaces
//    that silence with our queued speech samples, already converted to the device's format.
// The effect runs on SDL's audio thread with the audio device locked, and takes our speech mutex. Every
// Mix_* call also takes the device lock, so none is ever made while our mutex is held.
// Speech latency: samples pushed are converted at once and taken by the device's next callback, so a
// sentence waits at most one device buffer (1024 frames, 23 ms) after its first samples arrive; a flush
// empties the queue under the mutex the effect takes, so the next buffer carries no more of it.
// Music, media and device set-up are used from one thread (the window thread); speech PCM from any.

#include "platform/audio.h"

#include "common/files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace zorvel {

namespace {

constexpr int kMediaChannel = 0;
constexpr int kSpeechChannel = 1;
constexpr int kReservedChannels = 2;
constexpr int kMixerChannels = 8;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceChunkFrames = AudioOutput::kRequestedBufferFrames;

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

// A steady_clock time in an atomic: 0 stands for "never".
class AtomicTime {
  public:
    void set(AudioOutput::Clock::time_point at) {
        m_rep.store(at.time_since_epoch().count(), std::memory_order_relaxed);
    }
    std::optional<AudioOutput::Clock::time_point> get() const {
        const AudioOutput::Clock::rep rep = m_rep.load(std::memory_order_relaxed);
        if (rep == 0) return std::nullopt;
        return AudioOutput::Clock::time_point(AudioOutput::Clock::duration(rep));
    }

  private:
    std::atomic<AudioOutput::Clock::rep> m_rep{0};
};

} // namespace

struct AudioOutput::State {
    bool m_subsystemUp = false;
    bool m_mixerInit = false;
    bool m_deviceOpen = false;
    int m_rate = 0;
    Uint16 m_format = 0;
    int m_channels = 0;
    int m_frameBytes = 0;

    // The MP3 file's bytes: the music decodes from them while it plays, so they are freed after it.
    Bytes m_musicBytes;
    MusicPtr m_music;
    // The decoded media file, and the view into it that plays from a position other than 0. The view
    // does not own its samples, so it is released first.
    ChunkPtr m_media;
    ChunkPtr m_mediaView;
    // Set by a play, cleared by stop and open: the position is then past 0 (at the end once finished).
    bool m_mediaStarted = false;

    std::vector<Uint8> m_silence;
    ChunkPtr m_silenceChunk;

    // Speech, guarded by m_speechMutex: samples in the device's format; bytes before m_speechHead are played.
    mutable std::mutex m_speechMutex;
    std::vector<Uint8> m_speech;
    std::size_t m_speechHead = 0;
    AudioStreamPtr m_converter;
    int m_converterRate = 0;
    // Guarded by m_speechMutex: the effect's last buffer carried speech; a flush since then makes the
    // next speech a new start.
    bool m_speechFlowing = false;
    bool m_speechRestart = false;

    // The latency probes (see audio.h).
    AtomicTime m_speechQueued;
    AtomicTime m_speechStart;
    AtomicTime m_speechEnd;
    std::atomic<std::uint64_t> m_speechFramesTaken{0};
    std::atomic<int> m_deviceBufferFrames{0};

    void drainConverterLocked() {
        const int available = SDL_AudioStreamAvailable(m_converter.get());
        if (available <= 0) return;
        const std::size_t old = m_speech.size();
        m_speech.resize(old + static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(m_converter.get(), m_speech.data() + old, available);
        m_speech.resize(old + static_cast<std::size_t>(std::max(got, 0)));
    }

    // The resampler holds back the last few tens of milliseconds it was given until more come: queue them.
    void flushConverterLocked() {
        if (!m_converter) return;
        const bool wasEmpty = m_speechHead == m_speech.size();
        if (SDL_AudioStreamFlush(m_converter.get()) == 0) drainConverterLocked();
        if (wasEmpty && m_speechHead < m_speech.size()) m_speechQueued.set(Clock::now());
    }

    void clearSpeechLocked() {
        m_speech.clear();
        m_speechHead = 0;
        m_speechRestart = true;
        if (m_converter) SDL_AudioStreamClear(m_converter.get());
    }

    void releaseMediaView() {
        if (m_mediaView) {
            Mix_HaltChannel(kMediaChannel);
            m_mediaView.reset();
        }
    }

    // Runs on the audio thread; stream holds the silent chunk's samples in the device format.
    static void speechEffect(int, void* stream, int length, void* userData) {
        auto* state = static_cast<State*>(userData);
        auto* out = static_cast<Uint8*>(stream);
        const auto wanted = static_cast<std::size_t>(length);
        std::size_t copied = 0;
        {
            std::lock_guard lock(state->m_speechMutex);
            const std::size_t queued = state->m_speech.size() - state->m_speechHead;
            copied = std::min(wanted, queued);
            if (copied > 0) {
                std::memcpy(out, state->m_speech.data() + state->m_speechHead, copied);
                state->m_speechHead += copied;
                if (!state->m_speechFlowing || state->m_speechRestart) state->m_speechStart.set(Clock::now());
                state->m_speechFlowing = true;
                state->m_speechRestart = false;
                state->m_speechFramesTaken.fetch_add(copied / static_cast<std::size_t>(state->m_frameBytes),
                                                     std::memory_order_relaxed);
            } else if (state->m_speechFlowing) {
                state->m_speechEnd.set(Clock::now());
                state->m_speechFlowing = false;
            }
            if (state->m_speechHead == state->m_speech.size()) {
                state->m_speech.clear();
                state->m_speechHead = 0;
            } else if (state->m_speechHead > (1u << 20)) {
                state->m_speech.erase(state->m_speech.begin(),
                                      state->m_speech.begin() +
                                          static_cast<std::ptrdiff_t>(state->m_speechHead));
                state->m_speechHead = 0;
            }
        }
        if (copied < wanted) std::memset(out + copied, 0, wanted - copied); // signed 16-bit: silence is 0
    }

    // Runs on the audio thread after each device buffer has been mixed: length is the whole buffer.
    static void postMix(void* userData, Uint8*, int length) {
        auto* state = static_cast<State*>(userData);
        const int frames = length / state->m_frameBytes;
        if (frames > state->m_deviceBufferFrames.load(std::memory_order_relaxed))
            state->m_deviceBufferFrames.store(frames, std::memory_order_relaxed);
    }
};

AudioOutput::AudioOutput() : m_state(std::make_unique<State>()) {}

std::unique_ptr<AudioOutput> AudioOutput::open() {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    State& s = *output->m_state;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return output;
    s.m_subsystemUp = true;
    // Without MP3 support the device still carries speech; MP3 files then fail to load and play nothing.
    Mix_Init(MIX_INIT_MP3);
    s.m_mixerInit = true;
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceChunkFrames) != 0) return output;
    s.m_deviceOpen = true;
    if (Mix_QuerySpec(&s.m_rate, &s.m_format, &s.m_channels) == 0 || s.m_format != AUDIO_S16SYS) {
        // Only signed 16-bit output is handled by the speech effect.
        return output;
    }
    s.m_frameBytes = 2 * s.m_channels;

    Mix_AllocateChannels(kMixerChannels);
    Mix_ReserveChannels(kReservedChannels);
    s.m_silence.assign(static_cast<std::size_t>(kDeviceChunkFrames * s.m_frameBytes), 0);
    s.m_silenceChunk.reset(Mix_QuickLoad_RAW(s.m_silence.data(), static_cast<Uint32>(s.m_silence.size())));
    Mix_SetPostMix(&State::postMix, &s);
    if (s.m_silenceChunk && Mix_RegisterEffect(kSpeechChannel, State::speechEffect, nullptr, &s) != 0) {
        Mix_Volume(kSpeechChannel, MIX_MAX_VOLUME);
        Mix_PlayChannel(kSpeechChannel, s.m_silenceChunk.get(), -1);
    }
    return output;
}

AudioOutput::~AudioOutput() {
    State& s = *m_state;
    if (s.m_deviceOpen) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_UnregisterAllEffects(kSpeechChannel);
        Mix_SetPostMix(nullptr, nullptr);
        s.m_music.reset();
        s.m_mediaView.reset();
        s.m_media.reset();
        s.m_silenceChunk.reset();
        Mix_CloseAudio();
    }
    if (s.m_mixerInit) Mix_Quit();
    if (s.m_subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::hasDevice() const {
    return m_state->m_frameBytes > 0;
}

void AudioOutput::playMp3(const std::filesystem::path& file) {
    if (!hasDevice()) return;
    // Starting playback stops the MP3 still playing, whether or not the new file can be played.
    stopMp3();
    // Read by the guarded reader (a FIFO in the file's place gives no sound at once), decoded from memory.
    Bytes bytes = readWholeFile(file);
    if (bytes.empty()) return;
    MusicPtr music(Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (!music) return;
    if (Mix_PlayMusic(music.get(), 0) != 0) return;
    // Moving the vector keeps its buffer where the music reads it.
    m_state->m_musicBytes = std::move(bytes);
    m_state->m_music = std::move(music);
}

void AudioOutput::stopMp3() {
    if (!hasDevice()) return;
    Mix_HaltMusic();
    m_state->m_music.reset();
    m_state->m_musicBytes = Bytes();
}

bool AudioOutput::mp3Playing() const {
    return hasDevice() && m_state->m_music && Mix_PlayingMusic() != 0;
}

bool AudioOutput::mediaOpen(const std::filesystem::path& file) {
    mediaClose();
    if (!hasDevice()) return false;
    // The whole file is decoded at once, so its bytes are needed only here.
    const Bytes bytes = readWholeFile(file);
    if (bytes.empty()) return false;
    m_state->m_media.reset(
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    return m_state->m_media != nullptr;
}

bool AudioOutput::mediaPlay(int fromMilliseconds) {
    State& s = *m_state;
    if (!s.m_media) return false;
    Mix_HaltChannel(kMediaChannel);
    s.releaseMediaView();
    s.m_mediaStarted = true;
    const long long frame = static_cast<long long>(std::max(fromMilliseconds, 0)) * s.m_rate / 1000;
    const long long offset = frame * s.m_frameBytes;
    if (offset == 0) return Mix_PlayChannel(kMediaChannel, s.m_media.get(), 0) != -1;
    if (offset >= static_cast<long long>(s.m_media->alen))
        return true; // a position at or past the end: nothing is left to play
    s.m_mediaView.reset(
        Mix_QuickLoad_RAW(s.m_media->abuf + offset, s.m_media->alen - static_cast<Uint32>(offset)));
    if (!s.m_mediaView) return false;
    Mix_VolumeChunk(s.m_mediaView.get(), s.m_media->volume);
    return Mix_PlayChannel(kMediaChannel, s.m_mediaView.get(), 0) != -1;
}

bool AudioOutput::mediaPlayFromCurrent() {
    State& s = *m_state;
    if (!s.m_media) return false;
    if (Mix_Playing(kMediaChannel) || s.m_mediaStarted)
        return true; // playing on, or at the end: nothing more to play
    return mediaPlay(0);
}

bool AudioOutput::mediaStop() {
    State& s = *m_state;
    if (!s.m_media) return false;
    s.m_mediaStarted = false;
    Mix_HaltChannel(kMediaChannel);
    s.releaseMediaView(); // the next play starts from the position it is given, 0 by default
    return true;
}

void AudioOutput::mediaClose() {
    State& s = *m_state;
    if (!s.m_media) return;
    Mix_HaltChannel(kMediaChannel);
    s.releaseMediaView();
    s.m_media.reset();
    s.m_mediaStarted = false;
}

bool AudioOutput::mediaIsOpen() const {
    return m_state->m_media != nullptr;
}

bool AudioOutput::mediaPlaying() const {
    return m_state->m_media && Mix_Playing(kMediaChannel) != 0;
}

void AudioOutput::pushSpeech(std::span<const std::int16_t> samples, int sampleRate) {
    State& s = *m_state;
    if (!hasDevice() || samples.empty() || sampleRate <= 0) return;
    std::lock_guard lock(s.m_speechMutex);
    if (!s.m_converter || s.m_converterRate != sampleRate) {
        // A new rate (the next run of a sentence may come from another engine): the old converter's last
        // samples are queued first, so that the runs join without a cut.
        s.flushConverterLocked();
        s.m_converter.reset(SDL_NewAudioStream(AUDIO_S16SYS, 1, sampleRate, s.m_format,
                                               static_cast<Uint8>(s.m_channels), s.m_rate));
        s.m_converterRate = s.m_converter ? sampleRate : 0;
        if (!s.m_converter) return;
    }
    const bool wasEmpty = s.m_speechHead == s.m_speech.size();
    if (SDL_AudioStreamPut(s.m_converter.get(), samples.data(), static_cast<int>(samples.size_bytes())) ==
        0) {
        s.drainConverterLocked();
        // The resampler converts nothing until it holds a packet of input (thousands of samples), so a
        // sentence whose engine starts with a short piece would wait for the next ones. With nothing queued
        // for the device, the piece is flushed out at once; its join to the next piece lies in the silence
        // that begins a sentence.
        if (wasEmpty && s.m_speechHead == s.m_speech.size()) s.flushConverterLocked();
    }
    if (wasEmpty && s.m_speechHead < s.m_speech.size()) s.m_speechQueued.set(Clock::now());
}

void AudioOutput::endSpeech() {
    std::lock_guard lock(m_state->m_speechMutex);
    m_state->flushConverterLocked();
}

void AudioOutput::flushSpeech() {
    std::lock_guard lock(m_state->m_speechMutex);
    m_state->clearSpeechLocked();
}

bool AudioOutput::speechPending() const {
    const State& s = *m_state;
    std::lock_guard lock(s.m_speechMutex);
    return s.m_speechHead < s.m_speech.size();
}

int AudioOutput::speechQueuedMilliseconds() const {
    const State& s = *m_state;
    if (!hasDevice() || s.m_rate <= 0) return 0;
    std::lock_guard lock(s.m_speechMutex);
    const auto frames = (s.m_speech.size() - s.m_speechHead) / static_cast<std::size_t>(s.m_frameBytes);
    return static_cast<int>(frames * 1000 / static_cast<std::size_t>(s.m_rate));
}

std::optional<AudioOutput::Clock::time_point> AudioOutput::lastSpeechQueued() const {
    return m_state->m_speechQueued.get();
}

std::optional<AudioOutput::Clock::time_point> AudioOutput::lastSpeechStart() const {
    return m_state->m_speechStart.get();
}

std::optional<AudioOutput::Clock::time_point> AudioOutput::lastSpeechEnd() const {
    return m_state->m_speechEnd.get();
}

std::uint64_t AudioOutput::speechFramesTaken() const {
    return m_state->m_speechFramesTaken.load(std::memory_order_relaxed);
}

int AudioOutput::deviceBufferFrames() const {
    return m_state->m_deviceBufferFrames.load(std::memory_order_relaxed);
}

} // namespace zorvel
