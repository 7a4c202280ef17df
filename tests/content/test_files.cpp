// The run directory laid out by the demo content, the window shapes and the form pictures.

#include "content_support.h"

#include "common/image_list.h"
#include "common/text.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace zorvel::content_test {
namespace {

// Only pure white counts: (255, 255, 254) is not white.
bool isWhite(const std::uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Counts pure white pixels in the width x height box whose top-left corner is (left, top); the box
// must lie inside the picture, because at() does no bounds check.
int whitePixelsIn(const Picture& picture, int left, int top, int width, int height) {
    int white = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            white += isWhite(picture.at(x, y));
        }
    }
    return white;
}

TEST(ContentRunDirectory, everyContentFolderAndFile_exists) {
    // The generator's output directory and the installed run directory must both hold the same
    // layout.
    for (const std::filesystem::path& root : {runDir(), installedRunDir()}) {
        for (const char* folder : {"book_pic", "reg", "dlls", "sound", "sound/单词", "gif", "flash/swf"}) {
            EXPECT_TRUE(std::filesystem::is_directory(root / folder)) << root << " " << folder;
        }
        for (const char* file : {"dlls/data.mdb", "reg/配置文件2.ini", "gif/背景.gif", "gif/正误图片组.eil",
                                 "sound/翻书声.mp3", "sound/ok.mp3", "sound/err.mp3", "sound/play_over.mp3",
                                 "sound/cs_ok.mp3", "sound/cs_err.mp3"}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(root / file)) << root << " " << file;
            // Every listed file must also be non-empty.
            EXPECT_GT(std::filesystem::file_size(root / file), 0u) << root << " " << file;
        }
    }
}

TEST(ContentRunDirectory, markImageGroup_givesTheRightWrongAndNeutralMarks) {
    const std::vector<std::uint8_t> group = readBytes(runPath("gif/正误图片组.eil"));
    // The marks are decoded in this order, so pictures[0], [1] and [2] below are right, wrong and
    // neutral.
    const MarkImage marks[] = {MarkImage::RightMark, MarkImage::WrongMark, MarkImage::NeutralMark};
    std::vector<RgbaPicture> pictures;
    for (MarkImage mark : marks) {
        pictures.push_back(markGroupPicture(group, mark));
        ASSERT_EQ(pictures.back().width, 128);
        ASSERT_EQ(pictures.back().height, 144);
        EXPECT_EQ(pictures.back().at(0, 0), 0xFFFFFFFFu) << "the background is masked onto white";
        EXPECT_EQ(pictures.back().at(127, 143), 0xFFFFFFFFu);
    }
    // A value past the three marks must give an empty picture.
    EXPECT_TRUE(markGroupPicture(group, static_cast<MarkImage>(3)).isEmpty());
    // Inside the disc, above the symbol: green for right, red for wrong, grey for neutral.
    auto channels = [](std::uint32_t argb) {
        return std::array<int, 3>{static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                                  static_cast<int>(argb & 0xFF)};
    };
    const auto right = channels(pictures[0].at(64, 24));
    const auto wrong = channels(pictures[1].at(64, 24));
    const auto neutral = channels(pictures[2].at(64, 24));
    // Right must be clearly green, with green more than 30 above red; wrong is the reverse.
    EXPECT_GT(right[1], right[0] + 30);
    EXPECT_GT(wrong[0], wrong[1] + 30);
    // Neutral must be grey, with red and blue within 30 of each other, and red below 250 so that
    // plain white would not pass.
    EXPECT_LT(std::abs(neutral[0] - neutral[2]), 30);
    EXPECT_LT(neutral[0], 250);
}

TEST(ContentRunDirectory, iniFile_holdsOnlyThePasswordSettingInGbk) {
    const std::vector<std::uint8_t> bytes = readBytes(runPath("reg/配置文件2.ini"));
    // The expected text is converted with utf8ToGbk, so the comparison is byte for byte, including
    // the CRLF line ends and the absence of any other line.
    const std::string expected = utf8ToGbk("[数据库]\r\n密码=kbm507trqe,\r\n");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    // "数据库" in GBK: the file is not UTF-8
    EXPECT_EQ(expected.substr(1, 6), std::string("\xCA\xFD\xBE\xDD\xBF\xE2"));
}

TEST(ContentRunDirectory, mainWindowShape_isWhiteOutsideAndCoversTheVisibleLayout) {
    // The shape must be pure white at the corners and must have no white pixel inside the visible
    // parts.
    const Picture shape = decodeGif(runPath("gif/背景.gif"));
    ASSERT_EQ(shape.width, 1024);
    ASSERT_EQ(shape.height, 765);
    EXPECT_TRUE(isWhite(shape.at(0, 0)));
    EXPECT_TRUE(isWhite(shape.at(0, 764)));
    EXPECT_TRUE(isWhite(shape.at(1023, 764)));
    // Boxes are given as left, top, width, height: the page box spans x 16 to 1007 and y 15 to
    // 687.
    EXPECT_EQ(whitePixelsIn(shape, 16, 15, 992, 673), 0) << "page box";
    EXPECT_EQ(whitePixelsIn(shape, 8, 688, 1008, 63), 0) << "control strip";
    EXPECT_EQ(whitePixelsIn(shape, 974, 0, 50, 72), 0) << "minimise button";
}

TEST(ContentFormPictures, splash_isWhiteOutsideItsShapeAndKeepsTheLoadingTextArea) {
    // decodeGif takes a file path, so the Qt resource is written to a temporary file first.
    QFile file(QStringLiteral(":/forms/splash.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / "zorvel_content_test_splash.gif";
    {
        // The QFile is closed at the end of this block, flushing its bytes before decodeGif opens
        // the copy.
        QFile out(QString::fromStdString(copy.string()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    const Picture splash = decodeGif(copy);
    // Removed right after decoding, before any assertion can end the test.
    std::filesystem::remove(copy);
    ASSERT_EQ(splash.width, 630);
    ASSERT_EQ(splash.height, 388);
    EXPECT_TRUE(isWhite(splash.at(0, 0)));
    EXPECT_TRUE(isWhite(splash.at(629, 387)));
    // The 440 x 44 area from (128, 284) must have no white pixel at all.
    EXPECT_EQ(whitePixelsIn(splash, 128, 284, 440, 44), 0);
}

TEST(ContentFormPictures, everyPicture_isAResourceOfItsSize) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"page_form.png", 990, 671},
        {"cover.png", 896, 617},
        {"seam.png", 17, 668},
        {"marker.png", 9, 9},
        {"balloon_icon.png", 30, 33},
        {"button_first.png", 70, 50},
        {"button_prev.png", 70, 50},
        {"button_next.png", 70, 50},
        {"button_last.png", 70, 50},
        {"button_goto.png", 70, 50},
        {"button_exit2.png", 80, 50},
        {"button_chinese.png", 67, 19},
        {"button_listen.png", 72, 21},
        {"button_seechinese.png", 67, 19},
        {"button_dictation.png", 85, 21},
        {"button_simpletest.png", 85, 21},
        {"button_minimize.png", 56, 72},
        {"unit_1.png", 104, 40},
        {"unit_2.png", 104, 40},
        {"unit_3.png", 104, 40},
        {"unit_4.png", 104, 40},
        {"unit_5.png", 104, 40},
        {"unit_6.png", 104, 40},
        {"promo_shop.png", 29, 31},
        {"promo_wechat.png", 126, 120},
        {"tool_exit.png", 45, 44},
        {"tool_about.png", 45, 44},
        {"help.png", 1004, 774},
    };
    // A missing resource gives a null 0 x 0 image, which fails both checks.
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/forms/") + QString::fromLatin1(c.name));
        EXPECT_EQ(image.width(), c.width) << c.name;
        EXPECT_EQ(image.height(), c.height) << c.name;
    }
}

TEST(ContentFormPictures, marker_isTheRedTriangleOnWhite) {
    const QImage marker(QStringLiteral(":/forms/marker.png"));
    ASSERT_EQ(marker.size(), QSize(9, 9));
    // Red run width per row, growing by two every second row; row y is red from (9 - n) / 2 up to
    // (9 + n) / 2 - 1, so n = 3 gives columns 3 to 5.
    const int counts[9] = {1, 1, 3, 3, 5, 5, 7, 7, 9};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool red = x >= (9 - counts[y]) / 2 && x < (9 + counts[y]) / 2;
            // All 81 pixels are compared exactly, so any anti-aliasing or off-colour fails the
            // test.
            EXPECT_EQ(marker.pixel(x, y), red ? qRgb(255, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST(ContentFormPictures, seam_isBasedOnTheSeamGrey) {
    const QImage seam(QStringLiteral(":/forms/seam.png"));
    ASSERT_EQ(seam.size(), QSize(17, 668));
    // Both outer columns at mid-height must be exactly the seam grey.
    EXPECT_EQ(seam.pixel(0, 300), qRgb(236, 236, 232));
    EXPECT_EQ(seam.pixel(16, 300), qRgb(236, 236, 232));
}

// The help picture shows the tool's page box at two thirds of its size from (24, 24), with page 2's row
// "Good morning, boys and girls." selected. What it draws there must be what the tool does: the frame
// between the markers is four black lines two pixels thick along the row's rectangle, and unticking
// 输入框跟随 sends the input panel to the wide strip at (85, 610), 784 x 63, over the foot of the page.
TEST(ContentFormPictures, helpPicture_drawsTheFrameAndTheUntickedPanelWhereTheToolDoes) {
    const QImage help(QStringLiteral(":/forms/help.png"));
    ASSERT_EQ(help.size(), QSize(1004, 774));
    // Maps tool client coordinates onto the picture: 24 plus two thirds, so x 990 lands at 24 +
    // 660 = 684.
    auto shown = [](double client) { return 24 + client * 2 / 3; };
    // The pixel row or column that a two-pixel line starting at a covers whole.
    auto within = [](double a) { return static_cast<int>(std::floor(a)) + 1; };

    auto db = openContent(std::string("kbm507trqe,"));
    ASSERT_TRUE(db.has_value());
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db->get(),
                                 "SELECT X1, Y1, X2, Y2 FROM 点读_听英点英_表 WHERE 课文页码 = 2 AND "
                                 "英文 = 'Good morning, boys and girls.'",
                                 -1, &raw, nullptr),
              SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
    // For a row at X1 = 100, the frame's left line starts at shown(100) = 90.67, and within gives
    // column 91.
    const double x1 = shown(sqlite3_column_int(raw, 0)), y1 = shown(sqlite3_column_int(raw, 1));
    const double x2 = shown(sqlite3_column_int(raw, 2)), y2 = shown(sqlite3_column_int(raw, 3));

    auto black = [&](int x, int y) {
        const QColor c = help.pixelColor(x, y);
        return c.red() < 60 && c.green() < 60 && c.blue() < 60;
    };
    int notBlack = 0;
    // Samples the top and bottom lines across the width and the left and right lines down the
    // height; each sample that is not nearly black counts.
    for (int x = within(x1); x < static_cast<int>(x2); ++x)
        notBlack += !black(x, within(y1)) + !black(x, within(y2));
    for (int y = within(y1); y < static_cast<int>(y2); ++y)
        notBlack += !black(within(x1), y) + !black(within(x2), y);
    EXPECT_EQ(notBlack, 0) << "the frame between (" << x1 << ", " << y1 << ") and (" << x2 << ", " << y2
                           << ")";

    // The strip's outline: a dashed line in the navy of the markers' frames.
    auto navy = [&](int x, int y) {
        const QColor c = help.pixelColor(x, y);
        return c.blue() > 90 && c.red() < 60 && c.green() < 60;
    };
    // In picture coordinates the strip's top is within(430.67) = 431 and its left is within(80.67)
    // = 81.
    const int top = within(shown(610)), left = within(shown(85));
    // right is 603 from shown(869) = 603.33; bottom is capped at 472, the same row that shown(673)
    // = 472.67 truncates to.
    const int right = static_cast<int>(shown(85 + 784)),
              bottom = std::min(472, static_cast<int>(shown(610 + 63)));
    int alongTop = 0, aboveTop = 0, alongLeft = 0;
    for (int x = left; x < right; ++x) {
        alongTop += navy(x, top);
        aboveTop += navy(x, top - 3);
    }
    for (int y = top; y < bottom; ++y)
        alongLeft += navy(left, y);
    // The outline is dashed, so more than half of the samples along each edge must be navy; the
    // row three pixels above must hold none, which pins the outline to the computed edge.
    EXPECT_GT(alongTop, (right - left) / 2) << "the strip's top edge at " << top;
    EXPECT_GT(alongLeft, (bottom - top) / 2) << "the strip's left edge at " << left;
    EXPECT_EQ(aboveTop, 0);
}

} // namespace
} // namespace zorvel::content_test
