// The page archive embedded in the programs and the page images inside it.

#include "content_support.h"

#include "common/page_archive.h"
#include "content/generator/archive_order.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace zorvel::content_test {
namespace {

// Reads the embedded page archive once for the whole suite; every test shares s_entries and only
// reads it.
class ContentArchive : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::span<const unsigned char> bytes = embeddedPageArchive();
        s_entries = readArchive(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    // Linear lookup by exact name; returns null when the name is absent, otherwise a pointer into
    // s_entries.
    static const ArchiveEntry* entry(const std::string& name) {
        const auto it = std::find_if(s_entries.begin(), s_entries.end(),
                                     [&](const ArchiveEntry& e) { return e.name == name; });
        return it == s_entries.end() ? nullptr : &*it;
    }
    static inline std::vector<ArchiveEntry> s_entries;
};

TEST_F(ContentArchive, embeddedArchive_hasThe39NamesInStoredOrder_allDeflated) {
    const std::span<const unsigned char> bytes = embeddedPageArchive();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_TRUE(bytes[0] == 0x50 && bytes[1] == 0x4B && bytes[2] == 0x03 && bytes[3] == 0x04);
    std::vector<std::string> names;
    for (const ArchiveEntry& e : s_entries) {
        names.push_back(e.name);
        // Each entry's stored method must be deflate, and the name is streamed so that a failure
        // says which entry.
        EXPECT_EQ(e.method, Z_DEFLATED) << e.name;
    }
    // Names are compared in stored order, so a reordered archive fails even if it holds the same
    // set of names.
    EXPECT_EQ(names, content::archiveOrder());
}

// Giving back the archive's resident memory loses none of its bytes: they are read from the program
// file again.
TEST_F(ContentArchive, releasedEmbeddedArchive_readsTheSameAfterwards) {
    const std::span<const unsigned char> bytes = embeddedPageArchive();
    const std::vector<unsigned char> before(bytes.begin(), bytes.end());
    // The span taken before the release must still be readable afterwards and equal byte for byte
    // to the copy taken before.
    releaseEmbeddedPageArchive();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), before.begin(), before.end()));
    // A second release must also be harmless, and readArchiveEntry must still extract the same
    // number of bytes that readArchive got for this entry.
    releaseEmbeddedPageArchive();
    EXPECT_EQ(readArchiveEntry(bytes, "40.jpg").size(), entry("40.jpg")->data.size());
}

TEST_F(ContentArchive, everyImage_decodesToItsStatedSize) {
    // The assertion stops the test before the loop, so a short archive is reported once rather
    // than per entry.
    ASSERT_EQ(s_entries.size(), 39u);
    for (const ArchiveEntry& e : s_entries) {
        const Picture picture = decodeJpeg(e.data);
        // Most pages share 1404 x 1007; 2-.jpg has its own size, and -4.jpg keeps the common
        // height with width 701.
        int width = 1404;
        int height = 1007;
        if (e.name == "2-.jpg") {
            width = 1259;
            height = 890;
        } else if (e.name == "-4.jpg") {
            width = 701;
        }
        EXPECT_EQ(picture.width, width) << e.name;
        EXPECT_EQ(picture.height, height) << e.name;
    }
}

struct Rect {
    int x1, y1, x2, y2;
};

// Groups the regions by the first selected column, in ID order within each page; a failed open or
// prepare yields an empty map, which the caller's assertion rejects.
std::map<int, std::vector<Rect>> regionsByPage() {
    sqlite3* raw = nullptr;
    std::map<int, std::vector<Rect>> pages;
    const std::string file = runPath("dlls/data.mdb").string();
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The handle is closed even on failure, because opening can leave one allocated.
        sqlite3_close(raw);
        return pages;
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    // The key's result is ignored; a wrong key shows up when the statement is prepared.
    sqlite3_key(db.get(), "kbm507trqe,", 11);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT 课文页码, X1, Y1, X2, Y2 FROM 点读_听英点英_表 ORDER BY ID", -1,
                           &statement, nullptr) != SQLITE_OK) {
        return pages;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        pages[sqlite3_column_int(statement, 0)].push_back(
            {sqlite3_column_int(statement, 1), sqlite3_column_int(statement, 2),
             sqlite3_column_int(statement, 3), sqlite3_column_int(statement, 4)});
    }
    sqlite3_finalize(statement);
    return pages;
}

// Largest per-channel difference from the paper colour: (250, 240, 230) against (255, 255, 255)
// scores 25.
int distanceFromPaper(const std::uint8_t* p, const std::uint8_t* paper) {
    return std::max({std::abs(p[0] - paper[0]), std::abs(p[1] - paper[1]), std::abs(p[2] - paper[2])});
}

// A region's rectangle, scaled from the 990 x 671 page box back to the image, frames the box drawn for
// it: just inside its edges lies the box's border, inside it something is drawn, and a few pixels
// outside there is nothing but the page's paper.
TEST_F(ContentArchive, regionRectangles_frameTheBoxesDrawnOnThePages) {
    const std::map<int, std::vector<Rect>> pages = regionsByPage();
    ASSERT_FALSE(pages.empty());
    int checked = 0;
    for (const auto& [page, rects] : pages) {
        const ArchiveEntry* e = entry(std::to_string(page) + ".jpg");
        ASSERT_NE(e, nullptr) << page;
        const Picture picture = decodeJpeg(e->data);
        ASSERT_EQ(picture.width, 1404);
        // Every distance on this page is measured against this single sample.
        const std::uint8_t* paper = picture.at(200, 995); // below the page's content
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            // Regions that overlap or nearly touch another (a key phrase inside its line) are left out.
            const bool crowded = std::any_of(rects.begin(), rects.end(), [&](const Rect& o) {
                return &o != &r && o.x1 < r.x2 + 8 && r.x1 < o.x2 + 8 && o.y1 < r.y2 + 8 && r.y1 < o.y2 + 8;
            });
            if (crowded) {
                continue;
            }
            // Scales database coordinates to image pixels with integer division: x1 = 495 maps to
            // 495 * 1404 / 990 = 702.
            const int left = r.x1 * 1404 / 990;
            const int top = r.y1 * 1007 / 671;
            const int right = r.x2 * 1404 / 990;
            const int bottom = r.y2 * 1007 / 671;
            const std::string where = "page " + std::to_string(page) + " region " + std::to_string(i);
            // outside: a ring 4 to 7 pixels away (JPEG ringing of a border stays well below 32)
            int outsideInk = 0;
            std::string firstInk;
            auto outside = [&](int x, int y) {
                const int d = distanceFromPaper(picture.at(x, y), paper);
                // Every inked pixel is counted, but only the first one's position is kept for the
                // failure message.
                if (d > 32 && outsideInk++ == 0) {
                    firstInk =
                        " at " + std::to_string(x) + "," + std::to_string(y) + " off by " + std::to_string(d);
                }
            };
            // Rings 4 to 7 pixels out; corner pixels are visited by both loops, which can only
            // raise the count.
            for (int d = 4; d <= 7; ++d) {
                for (int x = left - d; x <= right + d; ++x) {
                    outside(x, top - d);
                    outside(x, bottom + d);
                }
                for (int y = top - d; y <= bottom + d; ++y) {
                    outside(left - d, y);
                    outside(right + d, y);
                }
            }
            EXPECT_EQ(outsideInk, 0) << where << firstInk;
            // just inside each edge (middle half of it, away from rounded corners): the border
            auto edgeFound = [&](int x, int y, int dx, int dy) {
                // Looks up to seven pixels inward from the edge, steps 0 to 6, for a pixel whose
                // distance from paper exceeds 60.
                for (int step = 0; step <= 6; ++step) {
                    if (distanceFromPaper(picture.at(x + dx * step, y + dy * step), paper) > 60) {
                        return true;
                    }
                }
                return false;
            };
            int edgeMisses = 0;
            // Only the middle half of each edge is sampled: with left 100 and right 300, the top
            // and bottom edges are checked from x 150 to 249.
            for (int x = left + (right - left) / 4; x < right - (right - left) / 4; ++x) {
                edgeMisses += !edgeFound(x, top, 0, 1) + !edgeFound(x, bottom, 0, -1);
            }
            for (int y = top + (bottom - top) / 4; y < bottom - (bottom - top) / 4; ++y) {
                edgeMisses += !edgeFound(left, y, 1, 0) + !edgeFound(right, y, -1, 0);
            }
            EXPECT_EQ(edgeMisses, 0) << where;
            // inside: text or fill that is not paper
            int drawn = 0;
            // Inset 8 pixels on every side, so that the border itself is not counted as drawing.
            for (int y = top + 8; y < bottom - 8; ++y) {
                for (int x = left + 8; x < right - 8; ++x) {
                    drawn += distanceFromPaper(picture.at(x, y), paper) > 40;
                }
            }
            // More than 2 percent of the inset area must differ from paper by over 40: a 200 x 100
            // box needs more than 184 * 84 / 50 = 309 such pixels.
            EXPECT_GT(drawn, (right - left - 16) * (bottom - top - 16) / 50) << where;
            ++checked;
        }
    }
    // At least 144 regions must pass the crowding filter, so the test cannot pass by skipping
    // nearly everything.
    EXPECT_GE(checked, 36 * 4);
}

} // namespace
} // namespace zorvel::content_test
