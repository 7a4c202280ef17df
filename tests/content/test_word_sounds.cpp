// The word tab's recordings: one MP3 per unit, and region times that point at each sentence in it.

#include "content_support.h"

#include "common/text.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorvel::content_test {
namespace {

// Holds one region's English text and its start and end times as stored, before milliseconds()
// converts them.
struct TimedRegion {
    std::string english;
    std::string start;
    std::string end;
};

// A unit's regions in the order the word tab takes them: by page, then ID.
std::vector<TimedRegion> regionsOfUnit(sqlite3* db, int unit) {
    sqlite3_stmt* raw = nullptr;
    std::vector<TimedRegion> regions;
    // The statement takes the unit number as a bound parameter; a failed prepare yields an empty
    // list, which the caller's size check then rejects.
    if (sqlite3_prepare_v2(db,
                           "SELECT 英文, 开始时间, 结束时间 FROM 点读_听英点英_表 WHERE 单元 = ? "
                           "ORDER BY 课文页码, ID",
                           -1, &raw, nullptr) != SQLITE_OK) {
        return regions;
    }
    // The unique_ptr finalizes the statement on every return path.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    sqlite3_bind_int(raw, 1, unit);
    // A NULL column becomes an empty string instead of a null pointer.
    auto text = [raw](int column) {
        const auto* value = sqlite3_column_text(raw, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    while (sqlite3_step(raw) == SQLITE_ROW) {
        regions.push_back({text(0), text(1), text(2)});
    }
    return regions;
}

// As the player reads a time: minutes from bytes 2 and 3, seconds from bytes 5 to 9.
long long milliseconds(const std::string& time) {
    // Minutes times 60 plus seconds, rounded to milliseconds: 1 minute and 23.45 seconds give
    // 83450.
    return std::llround((textToReal(midText(time, 2, 2)) * 60 + textToReal(midText(time, 5, 5))) * 1000);
}

// Finds the loudest absolute sample between two times by turning them into sample indices: at
// 44100 Hz, 1500 ms is index 66150. The start clamps to 0 and the end clamps to the sample count,
// so an empty or reversed range gives 0.
int peak(const DecodedSound& sound, long long fromMs, long long toMs) {
    const auto from = static_cast<std::size_t>(std::max(0LL, fromMs) * sound.sampleRate / 1000);
    const auto to = std::min(sound.samples.size(), static_cast<std::size_t>(toMs * sound.sampleRate / 1000));
    int loudest = 0;
    for (std::size_t i = from; i < to; ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sound.samples[i])));
    }
    return loudest;
}

const std::string kPassword = "kbm507trqe,";

TEST(ContentWordSounds, everyUnitRecording_isThereAndDecodes) {
    // Units 1 to 6 each need an installed recording that decodes to more than ten seconds.
    for (int unit = 1; unit <= 6; ++unit) {
        const std::string name = "sound/单词/" + std::to_string(unit) + ".mp3";
        EXPECT_TRUE(std::filesystem::is_regular_file(installedRunDir() / name)) << name;
        const DecodedSound sound = decodeMp3(readBytes(runPath(name)));
        EXPECT_GT(sound.sampleRate, 0) << name;
        EXPECT_GT(sound.seconds(), 10.0) << name;
    }
}

TEST(ContentWordSounds, regionTimes_markEachSentenceOfItsUnitInOrder) {
    const std::optional<Database> db = openContent(kPassword);
    ASSERT_TRUE(db.has_value());
    // Speech peaks reach many thousands; the pauses between sentences hold only coding noise.
    constexpr int kSpeech = 4000;
    constexpr int kQuiet = 100;
    for (int unit = 1; unit <= 6; ++unit) {
        const std::vector<TimedRegion> regions = regionsOfUnit(db->get(), unit);
        ASSERT_GE(regions.size(), 20u) << unit;
        const DecodedSound sound =
            decodeMp3(readBytes(runPath("sound/单词/" + std::to_string(unit) + ".mp3")));
        ASSERT_GT(sound.sampleRate, 0) << unit;
        // The decoded length, truncated to whole milliseconds, bounds every region's end.
        const auto length = static_cast<long long>(sound.seconds() * 1000);
        // Starting at 0 requires the first region to start after the very beginning and checks the
        // lead-in before it for quiet.
        long long previousEnd = 0;
        for (const TimedRegion& r : regions) {
            const long long start = milliseconds(r.start);
            const long long end = milliseconds(r.end);
            ASSERT_EQ(r.start.size(), 10u) << r.start;
            EXPECT_LT(start, end) << r.english;
            EXPECT_LT(previousEnd, start) << r.english;
            EXPECT_LE(end, length) << r.english;
            // Inside a region some sample must exceed kSpeech; in the gap since the previous end,
            // every sample must stay below kQuiet.
            EXPECT_GT(peak(sound, start, end), kSpeech) << unit << " " << r.english << " " << r.start;
            EXPECT_LT(peak(sound, previousEnd, start), kQuiet)
                << unit << " before " << r.english << " " << r.start;
            previousEnd = end;
        }
        EXPECT_LT(peak(sound, previousEnd, length), kQuiet) << unit << " after the last sentence";
    }
}

// Rows with no unit must exist and must carry no times.
TEST(ContentWordSounds, regionsWithoutAUnit_haveNoTimes) {
    const std::optional<Database> db = openContent(kPassword);
    ASSERT_TRUE(db.has_value());
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db->get(),
                           "SELECT count(*), sum(length(开始时间) + length(结束时间)) FROM 点读_听英点英_表 "
                           "WHERE 单元 IS NULL",
                           -1, &raw, nullptr),
        SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int(raw, 0), 0);
    // length of a NULL time is NULL, a sum over only NULLs is NULL, and sqlite3_column_int reads
    // NULL as 0, so empty-string times and NULL times both pass.
    EXPECT_EQ(sqlite3_column_int(raw, 1), 0);
}

} // namespace
} // namespace zorvel::content_test
