#pragma once
// SWF movies made for the tests of our SWF player by the demo content's own writer: a stage of a given
// size and colour with a square crossing it once per loop, and the same movie in the two compressed
// forms (CWS: zlib, ZWS: LZMA).

#include "content/generator/swf_writer.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zorvel::testing {

using SwfBytes = std::vector<std::uint8_t>;

struct TestMovie {
    int width = 550; // pixels
    int height = 400;
    content::swf::Rgb background{0x3c, 0x8d, 0xde};
    int frames = 12;
    double framesPerSecond = 12;
    int left = 0; // the stage's minimum corner, pixels
    int top = 0;
};

inline SwfBytes writeMovie(const TestMovie& m) {
    namespace swf = content::swf;
    const auto twips = [](int pixels) { return pixels * swf::kTwipsPerPixel; };
    swf::MovieWriter movie(10,
                           {twips(m.left), twips(m.left + m.width), twips(m.top), twips(m.top + m.height)},
                           m.framesPerSecond);
    movie.setBackgroundColor(m.background);
    const int side = std::max(8, m.height / 4);
    movie.defineShape(
        1, {{swf::Rgb{0xF5, 0xA6, 0x23}}, {swf::rectangleOutline(1, {0, twips(side), 0, twips(side)})}});
    for (int frame = 0; frame < m.frames; ++frame) {
        const swf::Matrix place{1.0, 1.0,
                                twips(m.left + (m.width - side) * frame / std::max(1, m.frames - 1)),
                                twips(m.top + (m.height - side) / 2)};
        if (frame == 0) {
            movie.placeObject(1, 1, place);
        } else {
            movie.moveObject(1, place);
        }
        movie.showFrame();
    }
    return movie.finish();
}

// The same movie with its body (everything after the 8-byte header) deflated.
inline SwfBytes toCws(const SwfBytes& fws) {
    uLongf size = compressBound(static_cast<uLong>(fws.size() - 8));
    SwfBytes cws(8 + size);
    compress2(cws.data() + 8, &size, fws.data() + 8, static_cast<uLong>(fws.size() - 8), Z_BEST_COMPRESSION);
    cws.resize(8 + size);
    std::copy(fws.begin() + 3, fws.begin() + 8, cws.begin() + 3);
    cws[0] = 'C';
    cws[1] = 'W';
    cws[2] = 'S';
    return cws;
}

// The same movie with its body packed by LZMA: the header, the packed length, 5 bytes of properties and
// the packed data.
inline SwfBytes toZws(const SwfBytes& fws) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 6);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    SwfBytes zws(17);
    if (lzma_properties_encode(filters, zws.data() + 12) != LZMA_OK) return {};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) return {};
    SwfBytes packed(fws.size() + 1024);
    stream.next_in = fws.data() + 8;
    stream.avail_in = fws.size() - 8;
    stream.next_out = packed.data();
    stream.avail_out = packed.size();
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK)
        result = lzma_code(&stream, LZMA_FINISH);
    packed.resize(packed.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END) return {};
    std::copy(fws.begin() + 3, fws.begin() + 8, zws.begin() + 3);
    zws[0] = 'Z';
    zws[1] = 'W';
    zws[2] = 'S';
    const auto length = static_cast<std::uint32_t>(packed.size());
    for (int i = 0; i < 4; ++i)
        zws[8 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    zws.insert(zws.end(), packed.begin(), packed.end());
    return zws;
}

} // namespace zorvel::testing
