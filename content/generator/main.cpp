// Lays out the demo content of a run directory: page archive, database, INI file, sounds and pictures.
// Usage: zorvel_content_generator --run DIR --archive FILE --forms DIR
// Needs a Qt platform (the build runs it with QT_QPA_PLATFORM=offscreen).

#include "animations.h"
#include "archive_order.h"
#include "book.h"
#include "content_database.h"
#include "draw.h"
#include "forms.h"
#include "sounds.h"
#include "word_sounds.h"
#include "writers.h"

#include "common/animation_files.h"
#include "common/text.h"

#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <iterator>
#include <map>
#include <thread>

namespace zorvel::content {
namespace {

// JPEG quality shared by every spread, the cover and the two extra archive pictures.
constexpr int kJpegQuality = 85;
// The same constant goes into the INI file and into writeContentDatabase, so the two always agree.
constexpr const char* kDatabasePassword = "kbm507trqe,";

// Filled by parseOptions. All three paths are required, or the program prints its usage.
struct Options {
    std::filesystem::path runDir;
    std::filesystem::path archive;
    std::filesystem::path forms;
};

// One worker's result for a spread or the cover. An empty jpeg marks a failed encoding. The image
// is kept only for pages 2 and 4, which later feed the reduced spread, the single page and the
// form pictures.
struct RenderedSpread {
    int page = 0;
    std::vector<std::uint8_t> jpeg;
    std::vector<DrawnRegion> regions;
    QImage image;
};

// Client pixels of the 990 x 671 page box over which the 1404 x 1007 image is stretched; the
// rectangle grows outward so that it always covers the drawn box.
void toClient(const DrawnRegion& r, RegionRecord& out) {
    // Floor on the top-left corner and ceil on the bottom-right corner, clamped to the box. Taking
    // kSpreadWidth as 1404, a region at x = 100 with width 200 gives x1 = floor(70.5) = 70 and x2
    // = ceil(211.5) = 212.
    out.x1 = static_cast<int>(std::floor(r.x * 990.0 / kSpreadWidth));
    out.y1 = static_cast<int>(std::floor(r.y * 671.0 / kSpreadHeight));
    out.x2 = std::min(990, static_cast<int>(std::ceil((r.x + r.width) * 990.0 / kSpreadWidth)));
    out.y2 = std::min(671, static_cast<int>(std::ceil((r.y + r.height) * 671.0 / kSpreadHeight)));
}

// Needs spreads indexed like plans. order restarts at 1 for each spread and follows the drawn
// regions' order. A region's own unit wins unless it is 0. The mp3 name always comes from the
// plan's unit and page, so unit 3, page 7 gives "unit3_p07.mp3".
std::vector<RegionRecord> regionRecords(const std::vector<SpreadPlan>& plans,
                                        const std::vector<RenderedSpread>& spreads) {
    std::vector<RegionRecord> records;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SpreadPlan& plan = plans[i];
        int order = 0;
        for (const DrawnRegion& drawn : spreads[i].regions) {
            RegionRecord r;
            r.unit = drawn.unit != 0 ? drawn.unit : plan.unit;
            r.page = plan.page;
            r.order = ++order;
            r.english = drawn.english;
            r.chinese = drawn.chinese;
            char mp3[32];
            std::snprintf(mp3, sizeof mp3, "unit%d_p%02d.mp3", plan.unit, plan.page);
            r.mp3 = mp3;
            toClient(drawn, r);
            records.push_back(r);
        }
    }
    return records;
}

// Only units 1 to 6 are recorded. Regions whose unit falls outside that range are skipped by
// unitSentences and setSpokenTimes alike.
constexpr int kUnits = 6;

// The English of every unit's regions in the order of the table (page, then ID: the records' order).
std::vector<std::vector<std::string>> unitSentences(const std::vector<RegionRecord>& records) {
    std::vector<std::vector<std::string>> sentences(kUnits);
    for (const RegionRecord& r : records) {
        if (r.unit >= 1 && r.unit <= kUnits) {
            sentences[static_cast<std::size_t>(r.unit - 1)].push_back(r.english);
        }
    }
    return sentences;
}

// A region's times are its sentence's place in its unit's recording; regions without a unit have none.
void setSpokenTimes(std::vector<RegionRecord>& records, const WordRecordings& recordings) {
    // Walks the records in the same order and with the same unit filter as unitSentences, so the
    // n-th region of a unit takes the n-th span. The records must not be reordered or filtered
    // between the two calls, or the spans no longer match.
    std::vector<std::size_t> next(kUnits, 0);
    for (RegionRecord& r : records) {
        if (r.unit >= 1 && r.unit <= kUnits) {
            const auto unit = static_cast<std::size_t>(r.unit - 1);
            const SpokenSpan& span = recordings.units[unit].spans[next[unit]++];
            r.start = timeText(span.start);
            r.end = timeText(span.end);
        }
    }
}

// One movie per file of the player's animation table, in the unit's colour; the n-th file of a unit
// shows n dots.
bool writeAnimations(const std::filesystem::path& folder) {
    int previousUnit = 0;
    int indexInUnit = 0;
    for (const Text& name : animationFileTable()) {
        // The unit digit is read from the file name. The index counts up only while consecutive
        // names share a unit and drops back to 1 whenever the unit changes.
        const int unit = textToInt(midText(name, 6, 1)); // "Unit N..."
        indexInUnit = unit == previousUnit ? indexInUnit + 1 : 1;
        previousUnit = unit;
        const unsigned colour = units().at(static_cast<std::size_t>(unit - 1)).colour;
        // Gives 1 to 3 bars, chosen by the name's length modulo 3.
        const int textBars = 1 + static_cast<int>(name.size() % 3);
        if (!writeFile(folder / gbkToUtf8(name), unitAnimation(unit, indexInUnit, colour, textBars)))
            return false;
    }
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    // Arguments are read as key/value pairs. An unknown key fails, and a trailing unpaired
    // argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--run") {
            options.runDir = argv[i + 1];
        } else if (key == "--archive") {
            options.archive = argv[i + 1];
        } else if (key == "--forms") {
            options.forms = argv[i + 1];
        } else {
            return false;
        }
    }
    return !options.runDir.empty() && !options.archive.empty() && !options.forms.empty();
}

int run(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --run DIR --archive FILE --forms DIR\n", argv[0]);
        return 2;
    }
    // Created before any drawing and kept for the whole run, because the drawing code needs a Qt
    // platform.
    QGuiApplication app(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    // Directory errors are not checked here. A missing folder shows up later as a failed write.
    std::error_code error;
    for (const char* folder : {"book_pic", "reg", "dlls", "sound", "gif", "flash/swf"}) {
        std::filesystem::create_directories(options.runDir / folder, error);
    }
    std::filesystem::create_directories(options.runDir / "sound" / "单词", error);
    std::filesystem::create_directories(options.archive.parent_path(), error);

    // Page spreads, drawn and encoded in parallel.
    const std::vector<SpreadPlan> plans = bookPlan();
    std::vector<RenderedSpread> spreads(plans.size());
    RenderedSpread cover;
    // Shared job counter. Each worker takes the next index, index plans.size() is the cover, and
    // every job writes only its own slot, so no lock is needed.
    std::atomic<std::size_t> next{0};
    const std::size_t jobs = plans.size() + 1;
    auto worker = [&] {
        for (std::size_t job = next++; job < jobs; job = next++) {
            if (job == plans.size()) {
                cover.image = drawCover();
                cover.jpeg = encodeJpeg(toRgb(cover.image), kJpegQuality);
                continue;
            }
            DrawnSpread drawn = drawSpread(plans[job]);
            spreads[job].page = plans[job].page;
            spreads[job].jpeg = encodeJpeg(toRgb(drawn.image), kJpegQuality);
            spreads[job].regions = std::move(drawn.regions);
            if (plans[job].page == 2 || plans[job].page == 4) {
                spreads[job].image = drawn.image;
            }
        }
    };
    // Between 2 and 8 threads. If hardware_concurrency reports 0, this gives 2.
    const unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    for (std::thread& t : pool) {
        t.join();
    }

    // The word tab's recordings are made beside the rest; the region times wait for them.
    std::vector<RegionRecord> records = regionRecords(plans, spreads);
    // The sentences are computed now and captured by value. The recording then runs on its own
    // thread, and records stays free to change until setSpokenTimes.
    std::future<WordRecordings> recording = std::async(
        std::launch::async, [sentences = unitSentences(records)] { return recordUnits(sentences); });

    std::map<std::string, const std::vector<std::uint8_t>*> byName;
    byName["0.jpg"] = &cover.jpeg;
    QImage page2;
    QImage page4;
    for (const RenderedSpread& s : spreads) {
        // A failed spread ends the run. Every early return still waits for the recording, because
        // the destructor of a std::async future blocks until its task is done.
        if (s.jpeg.empty()) {
            std::fprintf(stderr, "encoding page %d failed\n", s.page);
            return 1;
        }
        byName[std::to_string(s.page) + ".jpg"] = &s.jpeg;
        if (s.page == 2) {
            page2 = s.image;
        } else if (s.page == 4) {
            page4 = s.image;
        }
    }
    // Carried along by the product but never opened: a reduced spread and a single page.
    const std::vector<std::uint8_t> reduced = encodeJpeg(
        toRgb(page2.scaled(1259, 890, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), kJpegQuality);
    // Takes the left 701 columns of page 4's full-height spread.
    const std::vector<std::uint8_t> single = encodeJpeg(toRgb(page4.copy(0, 0, 701, 1007)), kJpegQuality);
    byName["2-.jpg"] = &reduced;
    byName["-4.jpg"] = &single;

    // byName.at throws if archiveOrder names a picture not made above. The entries point into
    // cover, spreads, reduced and single, which must outlive writeZip.
    std::vector<ZipEntry> entries;
    for (const std::string& name : archiveOrder()) {
        entries.push_back({name, byName.at(name)});
    }
    if (!writeZip(options.archive, entries)) {
        std::fprintf(stderr, "cannot write %s\n", options.archive.c_str());
        return 1;
    }

    // The INI file is GBK on disk and holds only the database password setting.
    const std::string ini = utf8ToGbk("[数据库]\r\n密码=") + kDatabasePassword + "\r\n";
    if (!writeFile(options.runDir / "reg" / "配置文件2.ini", ini)) {
        std::fprintf(stderr, "cannot write the INI file\n");
        return 1;
    }

    // An empty mp3 means encodeMp3 failed for that effect.
    for (const SoundFile& sound : makeSounds()) {
        if (sound.mp3.empty() || !writeFile(options.runDir / "sound" / sound.name, sound.mp3)) {
            std::fprintf(stderr, "sound %s failed\n", sound.name.c_str());
            return 1;
        }
    }

    if (!writeAnimations(options.runDir / "flash" / "swf")) {
        std::fprintf(stderr, "cannot write the unit animations\n");
        return 1;
    }

    if (!writeGif(options.runDir / "gif" / "背景.gif", toRgb(drawMainWindowShape()))) {
        std::fprintf(stderr, "cannot write the window shape\n");
        return 1;
    }
    const std::vector<std::uint8_t> marks = markImageGroup();
    if (marks.empty() || !writeFile(options.runDir / "gif" / "正误图片组.eil", marks)) {
        std::fprintf(stderr, "cannot write the mark image group\n");
        return 1;
    }
    // writeFormPictures fills names as it goes, so the failure message can report how many
    // pictures were written.
    std::vector<std::string> names;
    std::vector<RegionRecord> page2Regions;
    // records is already in page-then-ID order, and copy_if keeps that order, as writeFormPictures
    // expects.
    std::copy_if(records.begin(), records.end(), std::back_inserter(page2Regions),
                 [](const RegionRecord& r) { return r.page == 2; });
    if (!writeFormPictures(options.forms, page2, page2Regions, names)) {
        std::fprintf(stderr, "form pictures failed after %zu\n", names.size());
        return 1;
    }
    // Blocks until the recording thread has finished.
    const WordRecordings words = recording.get();
    if (!words.error.empty()) {
        std::fprintf(stderr, "word sounds: %s\n", words.error.c_str());
        return 1;
    }
    for (std::size_t unit = 0; unit < words.units.size(); ++unit) {
        const std::filesystem::path file =
            options.runDir / "sound" / "单词" / (std::to_string(unit + 1) + ".mp3");
        if (!writeFile(file, words.units[unit].mp3)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    // Runs only after the recordings arrive and before the database is written, since the start
    // and end times are stored in the records.
    setSpokenTimes(records, words);
    std::string dbError;
    if (!writeContentDatabase(options.runDir / "dlls" / "data.mdb", kDatabasePassword, records,
                              choiceQuestions(), dbError)) {
        std::fprintf(stderr, "database: %s\n", dbError.c_str());
        return 1;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    // The cover adds one to the spread count. If file_size fails, the error_code overload returns
    // the all-ones size rather than throwing.
    std::printf("demo content: %zu spreads, archive %ju bytes, %zu form pictures, %lld ms\n",
                spreads.size() + 1,
                static_cast<std::uintmax_t>(std::filesystem::file_size(options.archive, error)), names.size(),
                static_cast<long long>(elapsed));
    return 0;
}

} // namespace
} // namespace zorvel::content

int main(int argc, char** argv) {
    return zorvel::content::run(argc, argv);
}
