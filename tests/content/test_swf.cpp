// Our SWF writer, read back by a small parser of the format written here from the public SWF layout, and
// the 32 unit animations of the demo content.

#include "content/generator/swf_writer.h"
#include "content_support.h"

#include "common/animation_files.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zorvel::content_test {
namespace {

namespace swf = zorvel::content::swf;

// Reads bit fields most significant bit first, starting at a byte offset and keeping one running
// bit position, so fields need not align to bytes. It holds a reference to the bytes, which must
// outlive it.
class BitReader {
  public:
    BitReader(const std::vector<std::uint8_t>& bytes, std::size_t offset)
        : m_bytes(bytes), m_bit(offset * 8) {}
    std::uint32_t ub(int bits) {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i) {
            const std::size_t byte = m_bit / 8;
            // Past the end it stops, sets the overrun flag and returns the bits read so far, so
            // callers must check overrun().
            if (byte >= m_bytes.size()) {
                m_overrun = true;
                return value;
            }
            value = (value << 1) | ((m_bytes[byte] >> (7 - m_bit % 8)) & 1u);
            ++m_bit;
        }
        return value;
    }
    // Sign-extends an n-bit field by flipping and then subtracting its top bit: four bits 1110
    // give 14, and (14 ^ 8) − 8 = −2.
    std::int32_t sb(int bits) {
        const std::uint32_t value = ub(bits);
        // A zero-width field reads nothing and is 0; otherwise 1u << -1 below would be undefined.
        if (bits == 0) return 0;
        const std::uint32_t sign = 1u << (bits - 1);
        return static_cast<std::int32_t>((value ^ sign) - sign);
    }
    // The byte where the next aligned field starts.
    std::size_t alignedOffset() const { return (m_bit + 7) / 8; }
    bool overrun() const { return m_overrun; }

  private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_bit;
    bool m_overrun = false;
};

// A rectangle is a five-bit width n, then four signed n-bit values in the order xMin, xMax, yMin,
// yMax, with no padding between them.
swf::Rect readRect(BitReader& bits) {
    const int n = static_cast<int>(bits.ub(5));
    swf::Rect rect;
    rect.xMin = bits.sb(n);
    rect.xMax = bits.sb(n);
    rect.yMin = bits.sb(n);
    rect.yMax = bits.sb(n);
    return rect;
}

std::uint32_t le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

struct Tag {
    std::uint16_t code = 0;
    bool longHeader = false;
    std::vector<std::uint8_t> body;
};

struct Movie {
    bool ok = false;
    std::string signature;
    int version = 0;
    std::uint32_t fileLength = 0;
    swf::Rect frame;
    double frameRate = 0;
    int frameCount = 0;
    std::vector<Tag> tags;
    bool endsExactlyAtEnd = false;
};

// Splits the file into header fields and tags, stopping after the first tag with code 0. ok stays
// false for a file under 12 bytes or for a tag that runs past the end; otherwise it is false only
// if the frame rectangle overran.
Movie parseMovie(const std::vector<std::uint8_t>& bytes) {
    Movie movie;
    if (bytes.size() < 12) return movie;
    movie.signature.assign(bytes.begin(), bytes.begin() + 3);
    movie.version = bytes[3];
    movie.fileLength = le(bytes, 4, 4);
    // The frame rectangle starts right after the three signature bytes, the version byte and the
    // four-byte file length.
    BitReader header(bytes, 8);
    movie.frame = readRect(header);
    std::size_t at = header.alignedOffset();
    // The rate is 8.8 fixed point: 12.5 is stored as 3200, and 3200 / 256 = 12.5.
    movie.frameRate = le(bytes, at, 2) / 256.0;
    movie.frameCount = static_cast<int>(le(bytes, at + 2, 2));
    at += 4;
    while (at + 2 <= bytes.size()) {
        const std::uint32_t word = le(bytes, at, 2);
        at += 2;
        Tag tag;
        // The top ten bits of the header word are the code and the low six are the length, so
        // 0x0040 is code 1 with an empty body.
        tag.code = static_cast<std::uint16_t>(word >> 6);
        std::uint32_t length = word & 0x3F;
        // A length of 0x3F means the real length follows in four more bytes.
        if (length == 0x3F) {
            tag.longHeader = true;
            length = le(bytes, at, 4);
            at += 4;
        }
        if (at + length > bytes.size()) return movie;
        tag.body.assign(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(at + length));
        at += length;
        movie.tags.push_back(tag);
        // Code 0 ends the tag list; any bytes after it stay unread and make endsExactlyAtEnd
        // false.
        if (tag.code == 0) break;
    }
    movie.endsExactlyAtEnd = at == bytes.size();
    movie.ok = !header.overrun();
    return movie;
}

std::vector<const Tag*> tagsWithCode(const Movie& movie, swf::TagCode code) {
    std::vector<const Tag*> found;
    for (const Tag& tag : movie.tags) {
        if (tag.code == static_cast<std::uint16_t>(code)) found.push_back(&tag);
    }
    return found;
}

// wellFormed is set only when the shape records end exactly at the end of the body.
struct ParsedShape {
    std::uint16_t id = 0;
    swf::Rect bounds;
    std::vector<std::uint32_t> fills; // 0xRRGGBB
    std::vector<swf::Outline> outlines;
    bool wellFormed = false;
};

// Reads a shape body in order: id, bounds, solid fills, an empty line-style list, then the
// bit-packed records. Any layout the writer does not produce returns early with wellFormed false.
ParsedShape parseShape(const Tag& tag) {
    ParsedShape shape;
    const std::vector<std::uint8_t>& body = tag.body;
    shape.id = static_cast<std::uint16_t>(le(body, 0, 2));
    BitReader boundsBits(body, 2);
    shape.bounds = readRect(boundsBits);
    std::size_t at = boundsBits.alignedOffset();
    const int fillCount = body.at(at++);
    for (int i = 0; i < fillCount; ++i) {
        if (body.at(at++) != 0) return shape; // only solid fills are written
        // Each solid fill is three bytes packed as 0xRRGGBB, so {0, 128, 255} becomes 0x0080FF.
        shape.fills.push_back(le(body, at, 1) << 16 | le(body, at + 1, 1) << 8 | le(body, at + 2, 1));
        at += 3;
    }
    if (body.at(at++) != 0) return shape; // no line styles are written
    BitReader bits(body, at);
    const int fillBits = static_cast<int>(bits.ub(4));
    const int lineBits = static_cast<int>(bits.ub(4));
    swf::Point pen;
    for (;;) {
        if (bits.overrun()) return shape;
        // A leading 0 bit marks a style-change record with five flags; all five clear is the end
        // record.
        if (bits.ub(1) == 0) {
            const std::uint32_t flags = bits.ub(5);
            if (flags == 0) break;
            if (flags & 0x10) return shape; // new styles are never written
            swf::Outline outline;
            // Flag 0x01 moves the pen to an absolute point; without it the new outline starts
            // where the last edge ended.
            if (flags & 0x01) {
                const int n = static_cast<int>(bits.ub(5));
                pen.x = bits.sb(n);
                pen.y = bits.sb(n);
            }
            outline.start = pen;
            // Flags 0x02 and 0x08 are read only to keep the bit position right; their values are
            // dropped.
            if (flags & 0x02) bits.ub(fillBits); // fill style 0
            if (flags & 0x04) outline.fill = static_cast<int>(bits.ub(fillBits));
            if (flags & 0x08) bits.ub(lineBits);
            shape.outlines.push_back(outline);
            continue;
        }
        // An edge before any style change has no outline to join, so parsing ends unfinished.
        if (shape.outlines.empty()) return shape;
        swf::Outline::Edge edge;
        const bool straight = bits.ub(1) == 1;
        // Edge deltas use the stored four-bit count plus two, so a stored 0 means two-bit deltas.
        const int n = static_cast<int>(bits.ub(4)) + 2;
        if (straight) {
            std::int32_t dx = 0;
            std::int32_t dy = 0;
            // A straight edge carries both deltas, or only the one the next bit chooses; the
            // missing delta stays 0.
            if (bits.ub(1) == 1) {
                dx = bits.sb(n);
                dy = bits.sb(n);
            } else if (bits.ub(1) == 1) {
                dy = bits.sb(n);
            } else {
                dx = bits.sb(n);
            }
            edge.anchor = {pen.x + dx, pen.y + dy};
        } else {
            edge.curved = true;
            // The control point is a delta from the pen and the anchor is a delta from the control
            // point, so both are made absolute here.
            edge.control.x = pen.x + bits.sb(n);
            edge.control.y = pen.y + bits.sb(n);
            edge.anchor.x = edge.control.x + bits.sb(n);
            edge.anchor.y = edge.control.y + bits.sb(n);
        }
        pen = edge.anchor;
        shape.outlines.back().edges.push_back(edge);
    }
    // After the end record the rest of the last byte is padding, so the rounded-up offset must
    // land on the body's end.
    shape.wellFormed = bits.alignedOffset() == body.size();
    return shape;
}

struct Placement {
    std::uint8_t flags = 0;
    std::uint16_t depth = 0;
    std::uint16_t character = 0;
    swf::Matrix matrix;
    bool wellFormed = false;
};

// Reads a placement: a flags byte and a two-byte depth, then a character id if flag 0x02 is set
// and a matrix if flag 0x04 is set.
Placement parsePlacement(const Tag& tag) {
    Placement place;
    place.flags = tag.body.at(0);
    place.depth = static_cast<std::uint16_t>(le(tag.body, 1, 2));
    std::size_t at = 3;
    if (place.flags & 0x02) {
        place.character = static_cast<std::uint16_t>(le(tag.body, at, 2));
        at += 2;
    }
    if (place.flags & 0x04) {
        BitReader bits(tag.body, at);
        // Scales are 16.16 fixed point: 1.25 is stored as 81920, and 81920 / 65536 = 1.25.
        if (bits.ub(1)) {
            const int n = static_cast<int>(bits.ub(5));
            place.matrix.scaleX = bits.sb(n) / 65536.0;
            place.matrix.scaleY = bits.sb(n) / 65536.0;
        }
        if (bits.ub(1)) return place; // no rotation is written
        const int n = static_cast<int>(bits.ub(5));
        place.matrix.translateX = bits.sb(n);
        place.matrix.translateY = bits.sb(n);
        at = bits.alignedOffset();
    }
    // The fields read must cover the whole body, and no flag above 0x04 may be set; without a
    // matrix, the body must end right after the depth or the character id.
    place.wellFormed = at == tag.body.size() && (place.flags & 0xF8) == 0;
    return place;
}

bool samePoint(swf::Point a, swf::Point b) {
    return a.x == b.x && a.y == b.y;
}

bool closes(const swf::Outline& outline) {
    return !outline.edges.empty() && samePoint(outline.edges.back().anchor, outline.start);
}

// A movie of every kind of record: negative coordinates, long edges, curves, a scaled placement.
std::vector<std::uint8_t> sampleMovie() {
    swf::MovieWriter movie(10, {-200, 11000, -40, 8000}, 12.5);
    movie.setBackgroundColor({0x12, 0x34, 0x56});
    swf::Shape shape{{{255, 0, 0}, {0, 128, 255}}, {}};
    shape.outlines.push_back(swf::rectangleOutline(1, {-100, 900, -50, 20}));
    shape.outlines.push_back(swf::circleOutline(2, {300, -400}, 600));
    // Edges too long for one record are split.
    shape.outlines.push_back(swf::rectangleOutline(1, {-70000, 70000, 0, 3}));
    movie.defineShape(7, shape);
    // One placement and two moves, each followed by showFrame, give the three frames and three
    // placements the tests expect.
    movie.placeObject(1, 7, {});
    movie.showFrame();
    movie.moveObject(1, {1.25, 0.5, -3000, 4500});
    movie.showFrame();
    movie.moveObject(1, {1.0, 1.0, 0, 0});
    movie.showFrame();
    return movie.finish();
}

TEST(ContentSwf, header_lengthAndFrameCountMatchTheBytes) {
    const std::vector<std::uint8_t> bytes = sampleMovie();
    const Movie movie = parseMovie(bytes);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.signature, "FWS");
    EXPECT_EQ(movie.version, 10);
    EXPECT_EQ(movie.fileLength, bytes.size());
    EXPECT_EQ(movie.frame.xMin, -200);
    EXPECT_EQ(movie.frame.xMax, 11000);
    EXPECT_EQ(movie.frame.yMin, -40);
    EXPECT_EQ(movie.frame.yMax, 8000);
    EXPECT_DOUBLE_EQ(movie.frameRate, 12.5);
    EXPECT_EQ(movie.frameCount, 3);
    EXPECT_EQ(static_cast<int>(tagsWithCode(movie, swf::TagCode::ShowFrame).size()), movie.frameCount);
    EXPECT_TRUE(movie.endsExactlyAtEnd);
    ASSERT_FALSE(movie.tags.empty());
    EXPECT_EQ(movie.tags.front().code, static_cast<std::uint16_t>(swf::TagCode::FileAttributes));
    EXPECT_EQ(movie.tags.back().code, static_cast<std::uint16_t>(swf::TagCode::End));
    for (const Tag& tag : movie.tags) {
        // The short header for short bodies, the long one only where needed.
        EXPECT_EQ(tag.longHeader, tag.body.size() >= 0x3F) << tag.code;
    }
}

TEST(ContentSwf, shapesAndPlacements_parseBackToWhatWasWritten) {
    const Movie movie = parseMovie(sampleMovie());
    const std::vector<const Tag*> background = tagsWithCode(movie, swf::TagCode::SetBackgroundColor);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->body, (std::vector<std::uint8_t>{0x12, 0x34, 0x56}));

    const std::vector<const Tag*> shapes = tagsWithCode(movie, swf::TagCode::DefineShape);
    ASSERT_EQ(shapes.size(), 1u);
    const ParsedShape shape = parseShape(*shapes[0]);
    ASSERT_TRUE(shape.wellFormed);
    EXPECT_EQ(shape.id, 7);
    EXPECT_EQ(shape.fills, (std::vector<std::uint32_t>{0xFF0000, 0x0080FF}));
    ASSERT_EQ(shape.outlines.size(), 3u);
    const swf::Outline rectangle = swf::rectangleOutline(1, {-100, 900, -50, 20});
    ASSERT_EQ(shape.outlines[0].edges.size(), 4u);
    EXPECT_TRUE(samePoint(shape.outlines[0].start, rectangle.start));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(shape.outlines[0].edges[i].curved);
        EXPECT_TRUE(samePoint(shape.outlines[0].edges[i].anchor, rectangle.edges[i].anchor)) << i;
    }
    const swf::Outline circle = swf::circleOutline(2, {300, -400}, 600);
    EXPECT_EQ(shape.outlines[1].fill, 2);
    ASSERT_EQ(shape.outlines[1].edges.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(shape.outlines[1].edges[i].curved);
        EXPECT_TRUE(samePoint(shape.outlines[1].edges[i].control, circle.edges[i].control)) << i;
        EXPECT_TRUE(samePoint(shape.outlines[1].edges[i].anchor, circle.edges[i].anchor)) << i;
    }
    // The 140000-unit-wide rectangle must come back as more than its four sides.
    EXPECT_GT(shape.outlines[2].edges.size(), 4u);
    for (const swf::Outline& outline : shape.outlines) {
        EXPECT_TRUE(closes(outline));
    }
    // x must be exactly the long rectangle's extent; y must reach at least −1000 below and 20
    // above.
    EXPECT_EQ(shape.bounds.xMin, -70000);
    EXPECT_EQ(shape.bounds.xMax, 70000);
    EXPECT_LE(shape.bounds.yMin, -400 - 600);
    EXPECT_GE(shape.bounds.yMax, 20);

    const std::vector<const Tag*> places = tagsWithCode(movie, swf::TagCode::PlaceObject2);
    ASSERT_EQ(places.size(), 3u);
    const Placement first = parsePlacement(*places[0]);
    EXPECT_TRUE(first.wellFormed);
    // 0x06 is a character plus a matrix; the later moves carry 0x05, which is a matrix plus bit
    // 0x01 and no character.
    EXPECT_EQ(first.flags, 0x06);
    EXPECT_EQ(first.depth, 1);
    EXPECT_EQ(first.character, 7);
    const Placement moved = parsePlacement(*places[1]);
    EXPECT_TRUE(moved.wellFormed);
    EXPECT_EQ(moved.flags, 0x05);
    EXPECT_DOUBLE_EQ(moved.matrix.scaleX, 1.25);
    EXPECT_DOUBLE_EQ(moved.matrix.scaleY, 0.5);
    EXPECT_EQ(moved.matrix.translateX, -3000);
    EXPECT_EQ(moved.matrix.translateY, 4500);
    const Placement back = parsePlacement(*places[2]);
    EXPECT_TRUE(back.wellFormed);
    EXPECT_EQ(back.matrix.translateX, 0);
    EXPECT_DOUBLE_EQ(back.matrix.scaleX, 1.0);
}

// For each name in the animation table, the run copy must match the installed copy and parse as a
// complete movie. It needs at least 24 frames, one background, two or more well-formed shapes with
// closed outlines, placements only of defined shapes, and ten or more distinct x positions.
TEST(ContentSwf, unitAnimations_allThirtyTwoAreThereAsValidMoviesInTheirUnitsColour) {
    std::map<std::string, std::uint32_t> unitColours;
    for (const Text& name : animationFileTable()) {
        const std::string utf8 = gbkToUtf8(name);
        const std::vector<std::uint8_t> bytes = readBytes(runPath("flash/swf/" + utf8));
        EXPECT_EQ(readBytes(installedRunDir() / "flash" / "swf" / utf8), bytes) << utf8;
        const Movie movie = parseMovie(bytes);
        ASSERT_TRUE(movie.ok) << utf8;
        EXPECT_EQ(movie.signature, "FWS") << utf8;
        EXPECT_EQ(movie.fileLength, bytes.size()) << utf8;
        EXPECT_TRUE(movie.endsExactlyAtEnd) << utf8;
        EXPECT_GE(movie.frameCount, 24) << utf8;
        EXPECT_EQ(static_cast<int>(tagsWithCode(movie, swf::TagCode::ShowFrame).size()), movie.frameCount);
        EXPECT_EQ(tagsWithCode(movie, swf::TagCode::SetBackgroundColor).size(), 1u) << utf8;
        const std::vector<const Tag*> shapes = tagsWithCode(movie, swf::TagCode::DefineShape);
        ASSERT_GE(shapes.size(), 2u) << utf8;
        std::set<std::uint16_t> defined;
        for (const Tag* tag : shapes) {
            const ParsedShape shape = parseShape(*tag);
            EXPECT_TRUE(shape.wellFormed) << utf8;
            for (const swf::Outline& outline : shape.outlines) {
                EXPECT_TRUE(closes(outline)) << utf8;
            }
            defined.insert(shape.id);
        }
        // Something moves: the same depth is placed again with another matrix.
        std::set<std::int32_t> places;
        for (const Tag* tag : tagsWithCode(movie, swf::TagCode::PlaceObject2)) {
            const Placement place = parsePlacement(*tag);
            EXPECT_TRUE(place.wellFormed) << utf8;
            if (place.flags & 0x02) {
                EXPECT_TRUE(defined.count(place.character)) << utf8;
            }
            // Only placements with bit 0x01 set add their x offset, and the set keeps only
            // distinct values.
            if (place.flags & 0x01) places.insert(place.matrix.translateX);
        }
        EXPECT_GE(places.size(), 10u) << utf8;
        // The card, the first shape, is filled with the unit's colour.
        const std::uint32_t card = parseShape(*shapes[0]).fills.at(0);
        // emplace keeps the first colour for each leftText(name, 6) key, so every later file with
        // that key must use the same card colour.
        const auto [known, inserted] = unitColours.emplace(leftText(name, 6), card);
        EXPECT_EQ(known->second, card) << utf8;
    }
    std::set<std::uint32_t> distinct;
    for (const auto& [unit, colour] : unitColours) {
        distinct.insert(colour);
    }
    EXPECT_EQ(unitColours.size(), 5u);
    EXPECT_EQ(distinct.size(), 5u);
}

} // namespace
} // namespace zorvel::content_test
