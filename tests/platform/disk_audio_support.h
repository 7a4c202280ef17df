#pragma once
// Capturing what the program sounds: the audio device opened on SDL's disk driver writes everything it
// mixes (44100 Hz, signed 16-bit stereo) to a raw file in real time.

#include "platform/audio.h"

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

// Seconds of the captured stream whose left sample is clearly above silence; 0 for a missing file.
inline double loudSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t loudFrames = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::int16_t left = 0;
        std::memcpy(&left, bytes.data() + i, 2);
        if (left > 300 || left < -300) ++loudFrames;
    }
    return static_cast<double>(loudFrames) / 44100.0;
}

} // namespace zorvel::testing
