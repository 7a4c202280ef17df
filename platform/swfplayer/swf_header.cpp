/*
 * Parses an SWF header from the file's bytes. readMovieHeader checks the signature and reads the
 * version and stated length from the 8-byte prefix. It then takes at most 21 body bytes: copied
 * for FWS, inflated with zlib for CWS, or LZMA-decoded for ZWS. A BitReader reads the bit-packed
 * stage rectangle, and the frame rate and frame count follow from the next byte boundary.
 * stageSize turns the rectangle's twips into clamped pixel sides.
 */
#include "platform/swfplayer/swf_header.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zorvel::swf {

namespace {

// Signature, version and length come first, in every form.
constexpr std::size_t kPrefixBytes = 8;
// A ZWS movie then states its compressed length and the 5 bytes of LZMA properties.
constexpr std::size_t kLzmaPropertiesAt = 12;
constexpr std::size_t kLzmaDataAt = 17;
// The stage rectangle takes at most 5 + 4 x 31 bits (17 bytes); frame rate and count 4 more.
constexpr std::size_t kBodyBytesNeeded = 21;

std::uint32_t littleEndian32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::vector<unsigned char> inflateStart(std::span<const unsigned char> compressed) {
    std::vector<unsigned char> body(kBodyBytesNeeded);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = const_cast<unsigned char*>(compressed.data());
    // avail_in is a uInt; capping it at 2^30 keeps a larger span from wrapping the count.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), 1u << 30));
    stream.next_out = body.data();
    stream.avail_out = static_cast<uInt>(body.size());
    // A movie cut short after its first bytes still tells its stage: only what comes out counts.
    while (stream.avail_out > 0 && inflate(&stream, Z_SYNC_FLUSH) == Z_OK) {
    }
    // Keeps only the bytes actually produced. A stream that errors or ends early leaves a shorter
    // body, and one that produced nothing returns empty, which the caller rejects.
    body.resize(body.size() - stream.avail_out);
    inflateEnd(&stream);
    return body;
}

std::vector<unsigned char> unpackLzmaStart(std::span<const unsigned char> properties,
                                           std::span<const unsigned char> compressed) {
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, properties.data(), properties.size()) != LZMA_OK)
        return {};
    // The first bytes never reach further back than themselves: the smallest dictionary will do, whatever
    // size the movie asks for.
    static_cast<lzma_options_lzma*>(filters[0].options)->dict_size = LZMA_DICT_SIZE_MIN;
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    // The options allocated by lzma_properties_decode are freed on both paths, after the decoder
    // has been set up from them.
    std::free(filters[0].options);
    if (started != LZMA_OK) return {};
    std::vector<unsigned char> body(kBodyBytesNeeded);
    stream.next_in = compressed.data();
    stream.avail_in = compressed.size();
    stream.next_out = body.data();
    stream.avail_out = body.size();
    // Stops once 21 bytes are out, once the input is used up, or once lzma_code returns anything
    // but LZMA_OK, such as at the end of the stream or on corrupt data.
    while (stream.avail_out > 0 && stream.avail_in > 0 && lzma_code(&stream, LZMA_RUN) == LZMA_OK) {
    }
    body.resize(body.size() - stream.avail_out);
    lzma_end(&stream);
    return body;
}

class BitReader {
  public:
    explicit BitReader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}
    // Reads bits most significant first, from the top bit of each byte; m_bytes is indexed without
    // a check, so the caller must first confirm that enough bytes exist.
    std::uint32_t unsignedBits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned char byte = m_bytes[m_bit / 8];
            value = value << 1 | ((byte >> (7 - m_bit % 8)) & 1u);
            ++m_bit;
        }
        return value;
    }
    std::int32_t signedBits(int count) {
        if (count == 0) return 0;
        const std::uint32_t value = unsignedBits(count);
        const std::uint32_t sign = 1u << (count - 1);
        // Sign-extends a two's-complement field. With count 4, the bits 1111 give 15 ^ 8 = 7, and
        // 7 - 8 = -1; the bits 0111 give 7 ^ 8 = 15, and 15 - 8 = 7.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(value ^ sign) - sign);
    }
    // Rounds a partial byte up, so a 65-bit rectangle (5 + 4 x 15) uses 9 bytes.
    std::size_t bytesUsed() const { return (m_bit + 7) / 8; }

  private:
    std::span<const unsigned char> m_bytes;
    std::size_t m_bit = 0;
};

int pixels(std::int64_t twips) {
    // A twip is 1/20 pixel, so 11000 twips rounds to 550 pixels; a zero or negative side clamps to
    // 16.
    const auto whole = static_cast<std::int64_t>(std::llround(static_cast<double>(twips) / 20.0));
    return static_cast<int>(std::clamp<std::int64_t>(whole, kMinStageSide, kMaxStageSide));
}

} // namespace

std::optional<MovieHeader> readMovieHeader(std::span<const unsigned char> bytes) {
    if (bytes.size() < kPrefixBytes || bytes[1] != 'W' || bytes[2] != 'S') return std::nullopt;
    MovieHeader header;
    header.version = bytes[3];
    header.fileLength = littleEndian32(bytes, 4);
    std::vector<unsigned char> body;
    switch (bytes[0]) {
    case 'F':
        header.compression = Compression::None;
        body.assign(bytes.begin() + kPrefixBytes,
                    bytes.begin() +
                        static_cast<std::ptrdiff_t>(std::min(bytes.size(), kPrefixBytes + kBodyBytesNeeded)));
        break;
    case 'C':
        header.compression = Compression::Zlib;
        body = inflateStart(bytes.subspan(kPrefixBytes));
        break;
    case 'Z':
        header.compression = Compression::Lzma;
        // All 5 property bytes must be present; a file of exactly 17 bytes passes this check with
        // no compressed data, and so ends with an empty body.
        if (bytes.size() < kLzmaDataAt) return std::nullopt;
        body = unpackLzmaStart(bytes.subspan(kLzmaPropertiesAt, kLzmaDataAt - kLzmaPropertiesAt),
                               bytes.subspan(kLzmaDataAt));
        break;
    default:
        return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    BitReader reader(body);
    const int bits = static_cast<int>(reader.unsignedBits(5));
    // The rectangle's bits, then two 16-bit fields, must all lie in what was read.
    if ((5 + 4 * static_cast<std::size_t>(bits) + 7) / 8 + 4 > body.size()) return std::nullopt;
    header.xMin = reader.signedBits(bits);
    header.xMax = reader.signedBits(bits);
    header.yMin = reader.signedBits(bits);
    header.yMax = reader.signedBits(bits);
    const std::size_t at = reader.bytesUsed();
    // The frame rate is 8.8 fixed point, its fraction byte first.
    header.frameRate = body[at + 1] + body[at] / 256.0;
    header.frameCount = body[at + 2] | body[at + 3] << 8;
    return header;
}

StageSize stageSize(const MovieHeader& header) {
    // Widening to 64 bits before subtracting keeps the difference from overflowing when the
    // corners lie far apart; a maximum below the minimum gives a negative side, which pixels
    // clamps to 16.
    return {pixels(static_cast<std::int64_t>(header.xMax) - header.xMin),
            pixels(static_cast<std::int64_t>(header.yMax) - header.yMin)};
}

} // namespace zorvel::swf
