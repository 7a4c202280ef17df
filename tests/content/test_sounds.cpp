// The player's sounds are real MP3 files of a short, plausible length.

#include "content_support.h"

#include <gtest/gtest.h>

namespace zorvel::content_test {
namespace {

// Checks each of the player's six sounds in two ways. scanFrames walks the raw frame headers into
// a FrameScan: it counts the frames, keeps the last frame's sample rate and notes whether the
// frames tile the file exactly. decodeMp3 decodes the same bytes. The test wants at least ten
// contiguous frames, equal sample rates and a decoded length between 0.25 and 3 seconds.
struct FrameScan {
    int frames = 0;
    bool contiguous = true;
    int sampleRate = 0;
};

// Walks MPEG-1 Layer III frame headers from the start (after an ID3v2 tag, if any) to the end.
FrameScan scanFrames(const std::vector<std::uint8_t>& bytes) {
    static const int bitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    FrameScan scan;
    std::size_t at = 0;
    if (bytes.size() > 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        // The tag size is four seven-bit bytes that follow a ten-byte header, so bytes 00 00 02 01
        // give 257 and the frames start at 267.
        at = 10 +
             ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    }
    while (at + 4 <= bytes.size()) {
        const std::uint8_t* h = bytes.data() + at;
        const bool sync = h[0] == 0xff && (h[1] & 0xfe) == 0xfa; // MPEG-1, Layer III
        const int bitrate = bitrates[h[2] >> 4];
        const int rate = rates[(h[2] >> 2) & 3];
        if (!sync || bitrate == 0 || rate == 0) {
            scan.contiguous = false;
            break;
        }
        scan.sampleRate = rate;
        ++scan.frames;
        // Each frame is 144 × bitrate × 1000 / rate bytes plus the padding bit: 128 at 44100 Hz
        // gives 417, or 418 when padded.
        at += static_cast<std::size_t>(144 * bitrate * 1000 / rate + ((h[2] >> 1) & 1));
    }
    // Trailing bytes, or a last frame running past the file, both end here as not contiguous.
    if (at != bytes.size()) {
        scan.contiguous = false;
    }
    return scan;
}

TEST(ContentSounds, everySound_isAShortRealMp3) {
    for (const char* name : {"翻书声.mp3", "ok.mp3", "err.mp3", "play_over.mp3", "cs_ok.mp3", "cs_err.mp3"}) {
        const std::vector<std::uint8_t> bytes = readBytes(runPath(std::string("sound/") + name));
        const FrameScan scan = scanFrames(bytes);
        EXPECT_TRUE(scan.contiguous) << name;
        EXPECT_GE(scan.frames, 10) << name;
        const DecodedSound sound = decodeMp3(bytes);
        EXPECT_EQ(sound.sampleRate, scan.sampleRate) << name;
        const double seconds = sound.seconds();
        EXPECT_GT(seconds, 0.25) << name;
        EXPECT_LT(seconds, 3.0) << name;
    }
}

} // namespace
} // namespace zorvel::content_test
