#pragma once
// Capturing what the program sounds: the audio device opened on SDL's disk driver writes everything it
// mixes (44100 Hz, signed 16-bit stereo) to a raw file in real time.

#include "platform/audio.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zorvel::testing {

// Opens the device on the disk driver writing to file, and puts the environment back at once.
inline std::unique_ptr<AudioOutput> openDiskAudio(const std::string& file) {
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto output = AudioOutput::open();
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    return output;
}

// The captured stream's left samples (44100 Hz); empty for a missing file.
inline std::vector<std::int16_t> leftSamples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> left(bytes.size() / 4);
    for (std::size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.data() + 4 * i, 2);
    return left;
}

inline bool isLoud(std::int16_t sample) {
    return sample > 300 || sample < -300;
}

// Seconds from the first to the last frame of the captured stream that is clearly above silence.
inline double loudSpanSeconds(const std::string& file) {
    const std::vector<std::int16_t> left = leftSamples(file);
    const auto first = std::find_if(left.begin(), left.end(), isLoud);
    if (first == left.end()) return 0;
    const auto last = std::find_if(left.rbegin(), left.rend(), isLoud).base();
    return static_cast<double>(last - first) / 44100.0;
}

// Seconds of the captured stream whose left sample is clearly above silence; 0 for a missing file.
inline double loudSeconds(const std::string& file) {
    const std::vector<std::int16_t> left = leftSamples(file);
    return static_cast<double>(std::count_if(left.begin(), left.end(), isLoud)) / 44100.0;
}

} // namespace zorvel::testing
