#pragma once
// The player's short sounds, synthesised and encoded as MP3.

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel::content {

struct SoundFile {
    std::string name;              // UTF-8 file name inside sound/
    std::vector<std::uint8_t> mp3; // empty when encoding failed
};

std::vector<SoundFile> makeSounds();

// Mono CBR MP3 of 16-bit samples, with no Info frame in front, so that input sample i is decoded as
// sample i + *decodedDelay (LAME's encoder delay plus the decoder's synthesis delay). Empty on an
// encoder error.
std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int sampleRate, int kbps,
                                    int* decodedDelay = nullptr);

} // namespace zorvel::content
