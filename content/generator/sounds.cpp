/*
 * Synthesises the player's short effect sounds and encodes them to MP3 with LAME. Each effect
 * starts from a fixed-length buffer of silence at 44.1 kHz and mixes in decaying harmonic notes,
 * band-limited square buzzes or swept filtered noise. encodeSound clamps the floats, scales them
 * to 16-bit and hands them to encodeMp3 at 96 kbps mono. encodeMp3 can also report the total delay
 * before the audio starts in decoded output. makeSounds pairs each file name with its bytes, and
 * an empty byte vector marks a failed encoding.
 */
#include "sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zorvel::content {
namespace {

constexpr int kRate = 44100;
using Pcm = std::vector<float>;

// Lets unique_ptr call lame_close on every return path of encodeMp3.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// The synthesis filter bank of every MP3 decoder delays its output by this many samples.
constexpr int kDecoderDelay = 529;

std::vector<std::uint8_t> encodeSound(const Pcm& pcm) {
    std::vector<std::int16_t> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](float v) {
        // Scaling by 30000 leaves headroom below 32767, so 0.5 becomes 15000 and anything past ±1
        // becomes ±30000.
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 30000.0f));
    });
    return encodeMp3(samples, kRate, 96);
}

Pcm silence(double seconds) {
    // Truncates, so 0.45 s gives 19845 samples.
    return Pcm(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// Adds a bell-like note: a few harmonics with an exponential decay, starting at 'at' seconds.
void addNote(Pcm& pcm, double at, double frequency, double seconds, double gain, double decay) {
    // A note running past the buffer is cut off by the loop bound rather than lengthening the
    // sound.
    const auto start = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count && start + i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A 6 ms linear attack softens the onset. decay is per second, so with decay 6 the
        // envelope is down to exp(-3), about 0.05, after 0.5 s.
        const double attack = std::min(1.0, t / 0.006);
        const double envelope = attack * std::exp(-t * decay);
        const double w = 2 * M_PI * frequency * t;
        const double v = std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
        pcm[start + i] += static_cast<float>(gain * envelope * v);
    }
}

// A soft buzz: a band-limited square wave (odd harmonics).
void addBuzz(Pcm& pcm, double at, double frequency, double seconds, double gain) {
    const auto start = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count && start + i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Fades in over 10 ms and out over the last 50 ms, reaching zero exactly at the buzz's
        // end.
        const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (seconds - t) / 0.05);
        double v = 0;
        // Odd harmonics 1, 3, 5, 7 and 9 with amplitude 1/h.
        for (int h = 1; h <= 9; h += 2) {
            v += std::sin(2 * M_PI * frequency * h * t) / h;
        }
        pcm[start + i] += static_cast<float>(gain * envelope * v);
    }
}

Pcm pageSwish() {
    Pcm pcm = silence(0.45);
    // A fixed seed makes the swish identical on every run.
    unsigned state = 2024;
    double low = 0;
    double lowSlow = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits are divided by 2^23, which maps the noise into [-1, 1).
        const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        const double t = static_cast<double>(i) / kRate;
        // the cut-off sweeps upward as the page moves
        const double cutoff = 600 + 5000 * t / 0.45;
        // The coefficient of a one-pole low-pass filter. Subtracting a much slower low-pass leaves
        // a band whose top edge rises with the cutoff.
        const double a = 1 - std::exp(-2 * M_PI * cutoff / kRate);
        low += a * (noise - low);
        lowSlow += 0.02 * (low - lowSlow);
        const double band = low - lowSlow;
        const double envelope =
            std::sin(M_PI * std::min(1.0, t / 0.42)) * (0.7 + 0.3 * std::sin(2 * M_PI * 9 * t));
        pcm[i] = static_cast<float>(0.9 * band * envelope);
    }
    return pcm;
}

Pcm chime() {
    Pcm pcm = silence(0.7);
    addNote(pcm, 0.0, 1318.5, 0.7, 0.35, 6);
    addNote(pcm, 0.09, 1760.0, 0.6, 0.35, 6);
    return pcm;
}

Pcm lowBuzz() {
    Pcm pcm = silence(0.5);
    addBuzz(pcm, 0.0, 110, 0.45, 0.22);
    addBuzz(pcm, 0.0, 116.5, 0.45, 0.18);
    return pcm;
}

Pcm fanfare() {
    Pcm pcm = silence(1.3);
    const double notes[] = {523.25, 659.25, 783.99};
    for (int i = 0; i < 3; ++i) {
        addNote(pcm, i * 0.15, notes[i], 0.3, 0.28, 5);
    }
    addNote(pcm, 0.45, 1046.5, 0.85, 0.3, 3);
    addNote(pcm, 0.45, 659.25, 0.85, 0.15, 3);
    addNote(pcm, 0.45, 783.99, 0.85, 0.15, 3);
    return pcm;
}

Pcm ding() {
    Pcm pcm = silence(0.5);
    addNote(pcm, 0.0, 783.99, 0.5, 0.32, 7);
    addNote(pcm, 0.1, 1046.5, 0.4, 0.32, 7);
    return pcm;
}

Pcm dropTone() {
    Pcm pcm = silence(0.55);
    addBuzz(pcm, 0.0, 329.6, 0.22, 0.12);
    addBuzz(pcm, 0.24, 261.6, 0.3, 0.12);
    return pcm;
}

} // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int sampleRate, int kbps,
                                    int* decodedDelay) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        return {};
    }
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    // Without the Info frame every decoder puts the audio at the same place (no gapless trimming).
    lame_set_bWriteVbrTag(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        return {};
    }
    if (decodedDelay) {
        *decodedDelay = lame_get_encoder_delay(lame.get()) + kDecoderDelay;
    }
    // LAME's worst case: 1.25 bytes per sample plus 7200 bytes
    std::vector<std::uint8_t> out(samples.size() * 5 / 4 + 7200 + 16384);
    const int written =
        lame_encode_buffer(lame.get(), samples.data(), samples.data(), static_cast<int>(samples.size()),
                           out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        return {};
    }
    const int flushed =
        lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        return {};
    }
    // The buffer is trimmed to exactly the frame bytes from the encode and the flush.
    out.resize(static_cast<std::size_t>(written + flushed));
    return out;
}

std::vector<SoundFile> makeSounds() {
    return {
        {"翻书声.mp3", encodeSound(pageSwish())}, {"ok.mp3", encodeSound(chime())},
        {"err.mp3", encodeSound(lowBuzz())},      {"play_over.mp3", encodeSound(fanfare())},
        {"cs_ok.mp3", encodeSound(ding())},       {"cs_err.mp3", encodeSound(dropTone())},
    };
}

} // namespace zorvel::content
