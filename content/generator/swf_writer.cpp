/*
 * Builds an uncompressed SWF file in memory: each MovieWriter call encodes one tag into m_tags,
 * and finish puts the header in front and patches in the file length. Rectangle, matrix and shape
 * records go through BitWriter, which packs fields most significant bit first, while signedBitsFor
 * picks the narrowest width that holds every value of a field. writeEdge turns absolute outline
 * points into the relative edge records the format stores, and splits any edge whose deltas need
 * more bits than one record can declare. rectangleOutline and circleOutline produce outlines whose
 * inside lies to the right of the path, which is the side shapeBody fills.
 */
#include "swf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace zorvel::content::swf {

namespace {

constexpr std::uint16_t kShortTagLengthLimit = 0x3F; // a length field of 0x3F means "a 32-bit length follows"
constexpr int kMaxEdgeBits = 17;                     // NumBits is 4 bits wide and counts from 2

// Appends bit fields to a growing byte vector, pushing a new zero byte whenever a field crosses
// into the next byte, so align only has to reset the count.
class BitWriter {
  public:
    // Writes the low bits of value, highest first; when m_used is 0 the next bit opens a fresh
    // byte.
    void unsignedBits(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_used == 0) m_bytes.push_back(0);
            if ((value >> i) & 1u) m_bytes.back() |= static_cast<std::uint8_t>(0x80u >> m_used);
            m_used = (m_used + 1) % 8;
        }
    }
    // Keeps only the low bits of the two's-complement form, so -3 in 4 bits is written as 1101;
    // the bits >= 32 test avoids shifting 1u by 32.
    void signedBits(std::int32_t value, int bits) {
        unsignedBits(static_cast<std::uint32_t>(value) & (bits >= 32 ? ~0u : ((1u << bits) - 1u)), bits);
    }
    // The next field starts on a byte boundary; the unused bits stay zero.
    void align() { m_used = 0; }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
    int m_used = 0; // bits used in the last byte
};

// Smallest two's-complement width that holds value: 0 and -1 need 1 bit, 1 needs 2, and 100 needs
// 8 (range -128 to 127). The 64-bit bounds keep the shift valid up to 32 bits, where every int32
// fits, so the loop ends.
int signedBitsFor(std::int32_t value) {
    int bits = 1;
    while (value < -(std::int64_t{1} << (bits - 1)) || value >= (std::int64_t{1} << (bits - 1))) {
        ++bits;
    }
    return bits;
}

// One width shared by all the values, because each SWF bit-field group declares a single NumBits.
int signedBitsFor(std::initializer_list<std::int32_t> values) {
    int bits = 1;
    for (const std::int32_t value : values) {
        bits = std::max(bits, signedBitsFor(value));
    }
    return bits;
}

// Returns 0 for 0; 3 needs 2 bits and 4 needs 3.
int unsignedBitsFor(std::uint32_t value) {
    int bits = 0;
    while (bits < 32 && (value >> bits) != 0) {
        ++bits;
    }
    return bits;
}

void append16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }
}

void appendRgb(std::vector<std::uint8_t>& out, Rgb colour) {
    out.insert(out.end(), {colour.r, colour.g, colour.b});
}

void appendBits(std::vector<std::uint8_t>& out, BitWriter& bits) {
    out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
}

// A five-bit NumBits, then xMin, xMax, yMin and yMax in that order. A frame 0 to 11000 twips wide
// needs 15 bits per value, giving 65 bits, which are padded to 9 bytes.
void writeRect(BitWriter& bits, const Rect& rect) {
    const int n = signedBitsFor({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
    bits.unsignedBits(static_cast<std::uint32_t>(n), 5);
    for (const std::int32_t value : {rect.xMin, rect.xMax, rect.yMin, rect.yMax}) {
        bits.signedBits(value, n);
    }
    bits.align();
}

// 16.16 fixed point, rounded to nearest: 1.5 becomes 98304.
std::int32_t toFixed16(double value) {
    return static_cast<std::int32_t>(std::lround(value * 65536.0));
}

// The scale block is written only when a factor differs from 1.0, so an unscaled placement costs
// one flag bit; the translation block is always present.
void writeMatrix(BitWriter& bits, const Matrix& matrix) {
    const bool hasScale = matrix.scaleX != 1.0 || matrix.scaleY != 1.0;
    bits.unsignedBits(hasScale ? 1 : 0, 1);
    if (hasScale) {
        const std::int32_t x = toFixed16(matrix.scaleX);
        const std::int32_t y = toFixed16(matrix.scaleY);
        const int n = signedBitsFor({x, y});
        bits.unsignedBits(static_cast<std::uint32_t>(n), 5);
        bits.signedBits(x, n);
        bits.signedBits(y, n);
    }
    bits.unsignedBits(0, 1); // no rotation or skew
    const int n = signedBitsFor({matrix.translateX, matrix.translateY});
    bits.unsignedBits(static_cast<std::uint32_t>(n), 5);
    bits.signedBits(matrix.translateX, n);
    bits.signedBits(matrix.translateY, n);
    bits.align();
}

// Control points are included, so the box covers the whole curve, which stays inside the triangle
// of its three points. An empty shape gets the zero rectangle instead of the inverted starting
// box.
Rect boundsOf(const Shape& shape) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    Rect bounds{kMax, kMin, kMax, kMin};
    auto include = [&](Point p) {
        bounds.xMin = std::min(bounds.xMin, p.x);
        bounds.xMax = std::max(bounds.xMax, p.x);
        bounds.yMin = std::min(bounds.yMin, p.y);
        bounds.yMax = std::max(bounds.yMax, p.y);
    };
    for (const Outline& outline : shape.outlines) {
        include(outline.start);
        for (const Outline::Edge& edge : outline.edges) {
            if (edge.curved) include(edge.control);
            include(edge.anchor);
        }
    }
    return shape.outlines.empty() ? Rect{} : bounds;
}

// Integer division truncates toward zero, so the middle may be off by a twip; both halves use the
// same rounded point and still join.
Point midpoint(Point a, Point b) {
    return {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
}

// The format stores deltas: a curve's control relative to the pen and its anchor relative to the
// control, and a straight edge's anchor relative to the pen. NumBits is stored minus 2, hence the
// floor of 2.
void writeEdge(BitWriter& bits, Point from, const Outline::Edge& edge) {
    const std::int32_t cx = edge.control.x - from.x;
    const std::int32_t cy = edge.control.y - from.y;
    const std::int32_t ax = edge.anchor.x - (edge.curved ? edge.control.x : from.x);
    const std::int32_t ay = edge.anchor.y - (edge.curved ? edge.control.y : from.y);
    const int n = std::max(2, edge.curved ? signedBitsFor({cx, cy, ax, ay}) : signedBitsFor({ax, ay}));
    // Each split roughly halves every delta, and the recursion repeats until every piece fits in
    // 17 bits.
    if (n > kMaxEdgeBits) {
        // Too long for one record: two halves (a curve split at its middle, de Casteljau).
        if (edge.curved) {
            const Point first = midpoint(from, edge.control);
            const Point second = midpoint(edge.control, edge.anchor);
            const Point middle = midpoint(first, second);
            writeEdge(bits, from, {true, first, middle});
            writeEdge(bits, middle, {true, second, edge.anchor});
        } else {
            const Point middle = midpoint(from, edge.anchor);
            writeEdge(bits, from, {false, {}, middle});
            writeEdge(bits, middle, {false, {}, edge.anchor});
        }
        return;
    }
    bits.unsignedBits(1, 1); // edge record
    bits.unsignedBits(edge.curved ? 0 : 1, 1);
    bits.unsignedBits(static_cast<std::uint32_t>(n - 2), 4);
    if (edge.curved) {
        for (const std::int32_t value : {cx, cy, ax, ay}) {
            bits.signedBits(value, n);
        }
    } else if (ax != 0 && ay != 0) {
        bits.unsignedBits(1, 1); // general line
        bits.signedBits(ax, n);
        bits.signedBits(ay, n);
    } else {
        // Horizontal or vertical: one flag picks the axis and only the nonzero delta is stored. A
        // zero-length edge takes the vertical form with ay 0.
        bits.unsignedBits(0, 1);
        const bool vertical = ax == 0;
        bits.unsignedBits(vertical ? 1 : 0, 1);
        bits.signedBits(vertical ? ay : ax, n);
    }
}

// DefineShape body: the character id, the bounds, the fill style array, an empty line style array,
// and then the shape records in one bit stream that starts on a byte boundary.
std::vector<std::uint8_t> shapeBody(std::uint16_t id, const Shape& shape) {
    std::vector<std::uint8_t> body;
    append16(body, id);
    BitWriter boundsBits;
    writeRect(boundsBits, boundsOf(shape));
    appendBits(body, boundsBits);

    // The count is a single byte, which holds fills.size() directly under the header's limit of
    // 254.
    body.push_back(static_cast<std::uint8_t>(shape.fills.size()));
    for (const Rgb& fill : shape.fills) {
        body.push_back(0x00); // solid fill
        appendRgb(body, fill);
    }
    body.push_back(0); // no line styles

    // Wide enough for the highest 1-based fill index: one fill needs 1 bit, three fills need 2.
    const int fillBits = unsignedBitsFor(static_cast<std::uint32_t>(shape.fills.size()));
    BitWriter bits;
    bits.unsignedBits(static_cast<std::uint32_t>(fillBits), 4);
    bits.unsignedBits(0, 4); // line bits
    for (const Outline& outline : shape.outlines) {
        // Style change: move to the start (absolute) and fill the right-hand side.
        bits.unsignedBits(0, 1);
        bits.unsignedBits(0, 1); // new styles
        bits.unsignedBits(0, 1); // line style
        bits.unsignedBits(1, 1); // fill style 1
        bits.unsignedBits(0, 1); // fill style 0
        bits.unsignedBits(1, 1); // move to
        const int n = signedBitsFor({outline.start.x, outline.start.y});
        bits.unsignedBits(static_cast<std::uint32_t>(n), 5);
        bits.signedBits(outline.start.x, n);
        bits.signedBits(outline.start.y, n);
        // outline.fill goes into fill style 1, the side to the right of travel, and fill style 0
        // keeps its initial none, so the outside stays unfilled.
        bits.unsignedBits(static_cast<std::uint32_t>(outline.fill), fillBits);
        // The pen follows each anchor, because every edge record is relative to where the previous
        // one ended.
        Point at = outline.start;
        for (const Outline::Edge& edge : outline.edges) {
            writeEdge(bits, at, edge);
            at = edge.anchor;
        }
    }
    // Six zero bits, a non-edge record with no flags set, end the shape.
    bits.unsignedBits(0, 6); // end of shape
    bits.align();
    appendBits(body, bits);
    return body;
}

} // namespace

// The edges run right along the top, down, left along the bottom and back up to the start, which
// closes the outline.
Outline rectangleOutline(int fill, const Rect& rect) {
    Outline outline;
    outline.fill = fill;
    outline.start = {rect.xMin, rect.yMin};
    outline.edges = {
        {false, {}, {rect.xMax, rect.yMin}},
        {false, {}, {rect.xMax, rect.yMax}},
        {false, {}, {rect.xMin, rect.yMax}},
        {false, {}, {rect.xMin, rect.yMin}},
    };
    return outline;
}

Outline circleOutline(int fill, Point centre, std::int32_t radius) {
    // A quadratic curve over 45 degrees has its control point at radius / cos(22.5 degrees).
    const double controlRadius = radius / std::cos(std::numbers::pi / 8.0);
    // Rounds the point at radius r and the given angle in radians to whole twips. With y downward,
    // growing angles run clockwise on screen.
    auto on = [&](double r, double angle) {
        return Point{centre.x + static_cast<std::int32_t>(std::lround(r * std::cos(angle))),
                     centre.y + static_cast<std::int32_t>(std::lround(r * std::sin(angle)))};
    };
    Outline outline;
    outline.fill = fill;
    outline.start = on(radius, 0.0);
    // Each curve spans 45 degrees, with its control on the bisecting angle at controlRadius; for a
    // radius of 200 that is about 216 twips.
    for (int i = 0; i < 8; ++i) {
        const double from = i * std::numbers::pi / 4.0;
        Outline::Edge edge{true, on(controlRadius, from + std::numbers::pi / 8.0),
                           on(radius, from + std::numbers::pi / 4.0)};
        if (i == 7) edge.anchor = outline.start; // closed exactly, whatever the rounding
        outline.edges.push_back(edge);
    }
    return outline;
}

// m_rate is 8.8 fixed point, so 24 frames per second becomes 6144, clamped to 1 through 65535.
// FileAttributes, with all flag bits zero, goes in before any tag the caller adds.
MovieWriter::MovieWriter(std::uint8_t version, const Rect& frame, double framesPerSecond)
    : m_version(version), m_frame(frame),
      m_rate(static_cast<std::uint16_t>(std::clamp(std::lround(framesPerSecond * 256.0), 1L, 65535L))) {
    if (m_version >= 8) {
        std::vector<std::uint8_t> flags;
        append32(flags, 0);
        appendTag(TagCode::FileAttributes, flags);
    }
}

void MovieWriter::setBackgroundColor(Rgb colour) {
    std::vector<std::uint8_t> body;
    appendRgb(body, colour);
    appendTag(TagCode::SetBackgroundColor, body);
}

void MovieWriter::defineShape(std::uint16_t id, const Shape& shape) {
    appendTag(TagCode::DefineShape, shapeBody(id, shape));
}

void MovieWriter::placeObject(std::uint16_t depth, std::uint16_t characterId, const Matrix& matrix) {
    std::vector<std::uint8_t> body{0x06}; // has matrix, has character
    append16(body, depth);
    append16(body, characterId);
    BitWriter bits;
    writeMatrix(bits, matrix);
    appendBits(body, bits);
    appendTag(TagCode::PlaceObject2, body);
}

void MovieWriter::moveObject(std::uint16_t depth, const Matrix& matrix) {
    std::vector<std::uint8_t> body{0x05}; // has matrix, move
    append16(body, depth);
    BitWriter bits;
    writeMatrix(bits, matrix);
    appendBits(body, bits);
    appendTag(TagCode::PlaceObject2, body);
}

void MovieWriter::showFrame() {
    appendTag(TagCode::ShowFrame, {});
    ++m_frameCount;
}

// The header is built only here, because its length and frame count depend on every tag. The
// length covers the whole file, header included, and is written over the four placeholder bytes
// once the size is known.
std::vector<std::uint8_t> MovieWriter::finish() {
    appendTag(TagCode::End, {});
    std::vector<std::uint8_t> file{'F', 'W', 'S', m_version};
    append32(file, 0); // length, known below
    BitWriter frameBits;
    writeRect(frameBits, m_frame);
    appendBits(file, frameBits);
    append16(file, m_rate);
    append16(file, m_frameCount);
    file.insert(file.end(), m_tags.begin(), m_tags.end());
    const auto length = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) {
        file[4 + i] = static_cast<std::uint8_t>((length >> (8 * i)) & 0xFF);
    }
    return file;
}

// The record header has the code in its upper 10 bits and the length in its lower 6. Bodies of 63
// bytes or more use 63 followed by a 32-bit length; ShowFrame, which has no body, is 0x0040,
// written as bytes 40 00.
void MovieWriter::appendTag(TagCode code, const std::vector<std::uint8_t>& body) {
    const auto codeBits = static_cast<std::uint16_t>(static_cast<std::uint16_t>(code) << 6);
    if (body.size() < kShortTagLengthLimit) {
        append16(m_tags, static_cast<std::uint16_t>(codeBits | body.size()));
    } else {
        append16(m_tags, static_cast<std::uint16_t>(codeBits | kShortTagLengthLimit));
        append32(m_tags, static_cast<std::uint32_t>(body.size()));
    }
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

} // namespace zorvel::content::swf
