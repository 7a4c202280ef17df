// The pieces of our SWF player that need no engine: the movie header that sizes its window, read from
// movies in all three forms as our demo content's writer makes them, and what its URL scheme serves.

#include "platform/swfplayer/movie_scheme.h"
#include "platform/swfplayer/swf_header.h"

#include "tests/platform/swf_test_movies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace zorvel;
using namespace zorvel::testing;
using swf::Compression;
using swf::StageSize;

namespace {

// Tests the two engine-free pieces of the SWF player. Movie headers are read from plain, zlib and
// lzma movies built by writeMovie, toCws and toZws; the tests check compression, version, stage
// size, frame count and rate, that byte sequences which are not movies give no header, and that
// odd stages are clamped. Separately, servedItem and contentTypeOf are checked on a table of host
// and path pairs.
struct HeaderCase {
    const char* name;
    SwfBytes bytes;
    Compression compression;
    StageSize stage;
};

} // namespace

TEST(SwfHeader, stageSizeRateAndFrames_comeFromThePlainAndBothCompressedForms) {
    const SwfBytes demo = writeMovie({.width = 550, .height = 400, .frames = 48, .framesPerSecond = 12});
    const SwfBytes offset = writeMovie(
        {.width = 321, .height = 199, .frames = 3, .framesPerSecond = 24.5, .left = 40, .top = -15});
    // Kept by name because the cut-short case below is taken from these same zlib bytes.
    const SwfBytes cws = toCws(demo);
    const HeaderCase cases[] = {
        {"plain", demo, Compression::None, {550, 400}},
        {"zlib", cws, Compression::Zlib, {550, 400}},
        {"lzma", toZws(demo), Compression::Lzma, {550, 400}},
        // Only the start of a movie is read: a file cut short still tells its stage.
        {"zlib, cut after 30 bytes", SwfBytes(cws.begin(), cws.begin() + 30), Compression::Zlib, {550, 400}},
        {"stage not at the origin", offset, Compression::None, {321, 199}},
        {"stage not at the origin, lzma", toZws(offset), Compression::Lzma, {321, 199}},
    };
    for (const HeaderCase& c : cases) {
        // Names the failing case in any assertion message from this iteration.
        SCOPED_TRACE(c.name);
        const std::optional<swf::MovieHeader> header = swf::readMovieHeader(c.bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->compression, c.compression);
        // writeMovie gives version 10 to every movie, whatever its form or stage.
        EXPECT_EQ(header->version, 10);
        EXPECT_EQ(swf::stageSize(*header), c.stage);
    }
    // Length, frame count and rate are checked on the plain form only; the length must equal the
    // whole byte count.
    const std::optional<swf::MovieHeader> header = swf::readMovieHeader(demo);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->fileLength, demo.size());
    EXPECT_EQ(header->frameCount, 48);
    EXPECT_DOUBLE_EQ(header->frameRate, 12.0);
    // A fractional rate of 24.5 must come back exact.
    EXPECT_DOUBLE_EQ(swf::readMovieHeader(offset)->frameRate, 24.5);
}

TEST(SwfHeader, whatIsNoMovie_givesNoHeaderAndOddStagesAreKeptWithinBounds) {
    const SwfBytes demo = writeMovie({});
    const SwfBytes cws = toCws(demo);
    const SwfBytes zws = toZws(demo);
    SwfBytes broken = cws;
    // The first 8 bytes stay intact, so the zlib signature is still seen, but every body byte
    // becomes 0x55 and cannot be inflated.
    std::fill(broken.begin() + 8, broken.end(), 0x55);
    const std::pair<const char*, SwfBytes> notMovies[] = {
        {"empty", {}},
        {"a text", SwfBytes{'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"another signature",
         [&] {
             // A copy of the demo movie with only its first signature byte changed.
             SwfBytes b = demo;
             b[0] = 'G';
             return b;
         }()},
        {"header alone", SwfBytes(demo.begin(), demo.begin() + 8)},
        {"rectangle cut", SwfBytes(demo.begin(), demo.begin() + 11)},
        {"zlib body that is none", broken},
        {"lzma without its properties", SwfBytes(zws.begin(), zws.begin() + 14)},
    };
    for (const auto& [name, bytes] : notMovies)
        EXPECT_FALSE(swf::readMovieHeader(bytes).has_value()) << name;

    // Stage sides are in twips, 20 per pixel: a width of 0 rises to kMinStageSide, and a height of
    // 100000 pixels falls to kMaxStageSide.
    swf::MovieHeader header;
    header.xMax = 0;
    header.yMax = 20 * 100000;
    EXPECT_EQ(swf::stageSize(header), (StageSize{swf::kMinStageSide, swf::kMaxStageSide}));
    // xMin is 50 pixels and xMax is 10, so the width comes out negative and is raised to
    // kMinStageSide.
    header.xMin = 20 * 50;
    header.xMax = 20 * 10; // the wrong way round
    EXPECT_EQ(swf::stageSize(header).width, swf::kMinStageSide);
}

// Only the page, the movie and plain names inside Ruffle's folder are served; wasm comes as
// application/wasm, which the engine insists on.
TEST(SwfMovieScheme, servesThePageTheMovieAndRufflesOwnFilesOnly) {
    using Item = swf::ServedItem;
    struct Case {
        const char* host;
        const char* path;
        // nullopt means the request is refused; fileName is non-empty only for Ruffle's own files.
        std::optional<Item::Kind> kind;
        const char* fileName;
    };
    // Refused: the bare folder, parent steps, subfolders, dot-names, other paths, the root, and
    // any host but local.
    const Case cases[] = {
        {"local", "/player.html", Item::Page, ""},
        {"local", "/movie.swf", Item::Movie, ""},
        {"local", "/ruffle/ruffle.js", Item::RuffleFile, "ruffle.js"},
        {"local", "/ruffle/72a20ef1c0b8ceb37720.wasm", Item::RuffleFile, "72a20ef1c0b8ceb37720.wasm"},
        {"local", "/ruffle/", std::nullopt, ""},
        {"local", "/ruffle/../movie.swf", std::nullopt, ""},
        {"local", "/ruffle/sub/file.js", std::nullopt, ""},
        {"local", "/ruffle/..", std::nullopt, ""},
        {"local", "/ruffle/.hidden", std::nullopt, ""},
        {"local", "/etc/passwd", std::nullopt, ""},
        {"local", "/", std::nullopt, ""},
        {"elsewhere", "/player.html", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + c.path);
        const std::optional<Item> item =
            swf::servedItem(QString::fromUtf8(c.host), QString::fromUtf8(c.path));
        // Asserted, so that a case refused when it should be served never reaches the dereferences
        // below.
        ASSERT_EQ(item.has_value(), c.kind.has_value());
        if (!item) continue;
        EXPECT_EQ(item->kind, *c.kind);
        EXPECT_EQ(item->fileName, QString::fromUtf8(c.fileName));
    }
    // The type follows the extension alone, whatever the hashed name before it.
    EXPECT_EQ(swf::contentTypeOf(QStringLiteral("826bb0938097485a2c9d.wasm")), "application/wasm");
    EXPECT_EQ(swf::contentTypeOf(QStringLiteral("core.ruffle.c80159b526e567babaf5.js")), "text/javascript");
}
