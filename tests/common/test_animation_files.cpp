/*
 * Checks the fixed table of 32 animation file names and the lookups built on it: the bytes and
 * order of chosen entries, grouping by unit with counts and sort order, the unit text of a page,
 * the independence of the listed copy, and the file path built from the run directory. A page's
 * unit text feeds the unit lookup, so a page outside every unit ends in an empty list.
 */
#include "common/animation_files.h"

#include "common/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zorvel;

namespace {

// GBK bytes spelled out, so that the table is checked without the converter that builds it.
const Text kKewenLangdu = "\xBF\xCE\xCE\xC4\xC0\xCA\xB6\xC1"; // 课文朗读
const Text kGequ = "\xB8\xE8\xC7\xFA";                        // 歌曲
const Text kDonghua = "\xB6\xAF\xBB\xAD";                     // 动画
const Text kYe = "\xD2\xB3";                                  // 页

// One expected outcome per page: an empty unitText means no unit, and then itemCount is 0 and the
// first and last items go unchecked.
struct PageCase {
    int page;
    Text unitText;
    std::size_t itemCount;
    Text firstItem;
    Text lastItem;
};

} // namespace

TEST(AnimationFiles, table_holdsTheNamesByteForByteInTheirOrder) {
    const auto& table = animationFileTable();
    ASSERT_EQ(table.size(), 32u);
    EXPECT_EQ(table[0], "Unit 1 How tall are you" + kGequ + ".swf");
    EXPECT_EQ(table[1], "Unit 1 Lets chant" + kDonghua + ".swf");
    EXPECT_EQ(table[4], "Unit 1 P5" + kYe + "Do a survey and report" + kDonghua + ".swf");
    // The unit's last entry has kKewenLangdu straight after the unit number with no space, unlike
    // the unit's other entries.
    EXPECT_EQ(table[7], "Unit 1" + kKewenLangdu + ".swf");
    EXPECT_EQ(table[12], "Unit 2 P15" + kYe + "Do a survey and report" + kDonghua + ".swf");
    EXPECT_EQ(table[15], "Unit 2" + kKewenLangdu + ".swf");
    EXPECT_EQ(table[21], "Unit 3 Where did you go" + kGequ + ".swf");
    EXPECT_EQ(table[22], "Unit 3" + kKewenLangdu + ".swf");
    EXPECT_EQ(table[24], "Unit 4 Lets wrap it up" + kDonghua + ".swf");
    EXPECT_EQ(table[28], "Unit 4" + kKewenLangdu + ".swf");
    EXPECT_EQ(table[29], "Unit 5 P42 Mike met new friends Help him talk about them" + kDonghua + ".swf");
    EXPECT_EQ(table[31], "Unit 5 P51 Recycle Story time" + kDonghua + ".swf");
    // Names are spelled without apostrophes, as in "Lets chant", and rightText(name, 4) takes the
    // last four characters as the extension.
    for (const Text& name : table) {
        EXPECT_EQ(name.find('\''), Text::npos) << name;
        EXPECT_EQ(rightText(name, 4), ".swf") << name;
    }
}

TEST(AnimationFiles, units_haveTheirCountsInAscendingByteOrder) {
    // Counts for units 1 to 5; they sum to 32, so the units together account for as many names as
    // the table holds.
    const std::vector<std::size_t> counts = {8, 8, 7, 6, 3};
    std::size_t total = 0;
    for (int unit = 1; unit <= 5; ++unit) {
        const std::vector<Text> names = animationFilesOfUnit("Unit " + std::to_string(unit));
        EXPECT_EQ(names.size(), counts[unit - 1]) << unit;
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << unit;
        total += names.size();
    }
    EXPECT_EQ(total, 32u);
    EXPECT_TRUE(animationFilesOfUnit("").empty());
    EXPECT_TRUE(animationFilesOfUnit("Unit 6").empty());
    EXPECT_TRUE(animationFilesOfUnit("unit 1").empty());
}

TEST(AnimationFiles, pagesOfTheCases_giveTheirUnitAndItems) {
    const auto& table = animationFileTable();
    const std::vector<PageCase> cases = {
        {0, "", 0, "", ""},
        {52, "", 0, "", ""},
        {72, "", 0, "", ""},
        {10, "Unit 1", 8, table[0], table[7]},
        {12, "Unit 2", 8, table[8], table[15]},
        {42, "Unit 5", 3, table[29], table[31]},
    };
    for (const PageCase& c : cases) {
        EXPECT_EQ(unitTextOfPage(c.page), c.unitText) << c.page;
        const std::vector<Text> items = animationFilesOfUnit(unitTextOfPage(c.page));
        // ASSERT rather than EXPECT, so front() and back() are never reached on a list of the
        // wrong size, an empty one included.
        ASSERT_EQ(items.size(), c.itemCount) << c.page;
        if (!items.empty()) {
            EXPECT_EQ(items.front(), c.firstItem) << c.page;
            EXPECT_EQ(items.back(), c.lastItem) << c.page;
        }
    }
}

TEST(AnimationFiles, unitBounds_areInclusiveAndOtherPagesHaveNone) {
    // Pages 2 and 10 fall in Unit 1, 12 and 20 in Unit 2, 22 and 30 in Unit 3, 32 and 40 in Unit
    // 4, and 42 and 50 in Unit 5, with 10, 12 and 42 checked in the previous test; 1, 11, 21, 41,
    // 51 and far pages give none.
    const std::vector<std::pair<int, Text>> cases = {
        {-2, ""}, {1, ""},        {2, "Unit 1"},  {11, ""},       {20, "Unit 2"},
        {21, ""}, {22, "Unit 3"}, {30, "Unit 3"}, {32, "Unit 4"}, {40, "Unit 4"},
        {41, ""}, {50, "Unit 5"}, {51, ""},       {60, ""},       {1000, ""},
    };
    for (const auto& [page, unit] : cases) {
        EXPECT_EQ(unitTextOfPage(page), unit) << page;
    }
}

TEST(AnimationFiles, listAnimationFiles_isAnIndependentCopyOfTheTable) {
    std::vector<Text> names = listAnimationFiles();
    ASSERT_EQ(names.size(), 32u);
    EXPECT_TRUE(std::equal(names.begin(), names.end(), animationFileTable().begin()));
    names[0] = "changed";
    EXPECT_EQ(listAnimationFiles()[0], animationFileTable()[0]);
    EXPECT_NE(animationFileTable()[0], "changed");
}

TEST(AnimationFiles, filePath_isRunDirectoryThenFlashFolderThenName) {
    setRunDirectory("/opt/课本");
    const Text path = animationFilePath(animationFileTable()[7]);
    // The run directory is process-wide state, so it is reset before asserting and later tests see
    // it unset.
    setRunDirectory({});
    EXPECT_EQ(path, "/opt/\xBF\xCE\xB1\xBE\\flash\\swf\\Unit 1" + kKewenLangdu + ".swf");
}
