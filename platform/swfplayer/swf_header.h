#pragma once
// The header of an SWF movie: its signature (FWS plain, CWS zlib, ZWS LZMA), version, stated length, and
// from the body that follows (inflated as far as needed) the stage rectangle, frame rate and frame count.
// Free of Qt, so that the player and its tests share it.

#include <cstdint>
#include <optional>
#include <span>

namespace zorvel::swf {

enum class Compression { None, Zlib, Lzma };

struct MovieHeader {
    Compression compression = Compression::None;
    int version = 0;
    std::uint32_t fileLength = 0; // the length of the whole movie as stated, uncompressed
    // The stage in twips (1/20 pixel); the minimum corner is not always 0.
    std::int32_t xMin = 0;
    std::int32_t xMax = 0;
    std::int32_t yMin = 0;
    std::int32_t yMax = 0;
    double frameRate = 0;
    int frameCount = 0;
};

// Empty when the bytes do not begin with a whole SWF header: an unknown signature, a body that cannot
// be inflated, or too few bytes for the stage rectangle, frame rate and frame count.
std::optional<MovieHeader> readMovieHeader(std::span<const unsigned char> bytes);

struct StageSize {
    int width = 0;
    int height = 0;
    bool operator==(const StageSize&) const = default;
};

// The stage in whole pixels, each side between kMinStageSide and kMaxStageSide: a window of that size
// shows the movie at 100%.
inline constexpr int kMinStageSide = 16;
inline constexpr int kMaxStageSide = 4096;
StageSize stageSize(const MovieHeader& header);

} // namespace zorvel::swf
