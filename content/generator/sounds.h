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

} // namespace zorvel::content
