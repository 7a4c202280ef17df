/*
 * Builds the table of animation names once, converting each UTF-8 name to GBK on first use, and
 * serves copies, per-unit selections and full paths from it. unitTextOfPage maps a page to a unit
 * text through fixed inclusive ranges, and animationFilesOfUnit matches that text against the
 * first six bytes of each name. Paths join the run directory as GBK, "\flash\swf\" and a name.
 */
#include "common/animation_files.h"

#include "common/paths.h"

namespace zorvel {

namespace {

// The byte length of "Unit 1" to "Unit 5". The prefix match in animationFilesOfUnit compares
// exactly this many bytes.
constexpr int kUnitTextLength = 6;

// Written as shown to the learner: "Lets" without an apostrophe, and no blank between the unit number
// and "课文朗读".
constexpr std::array<std::string_view, kAnimationFileCount> kNamesUtf8 = {
    "Unit 1 How tall are you歌曲.swf",
    "Unit 1 Lets chant动画.swf",
    "Unit 1 Lets sing歌曲.swf",
    "Unit 1 Match and say动画.swf",
    "Unit 1 P5页Do a survey and report动画.swf",
    "Unit 1 PartA Lets learn动画.swf",
    "Unit 1 PartB Lets learn动画.swf",
    "Unit 1课文朗读.swf",
    "Unit 2 Last weekend歌曲.swf",
    "Unit 2 Lets chant动画.swf",
    "Unit 2 Lets sing歌曲.swf",
    "Unit 2 Look and talk动画.swf",
    "Unit 2 P15页Do a survey and report动画.swf",
    "Unit 2 PartA Lets learn动画.swf",
    "Unit 2 PartB Lets learn动画.swf",
    "Unit 2课文朗读.swf",
    "Unit 3 Lets chant动画.swf",
    "Unit 3 Lets sing歌曲.swf",
    "Unit 3 Look and say动画.swf",
    "Unit 3 PartA Lets learn动画.swf",
    "Unit 3 PartB Lets learn动画.swf",
    "Unit 3 Where did you go歌曲.swf",
    "Unit 3课文朗读.swf",
    "Unit 4 Find the mistakes动画.swf",
    "Unit 4 Lets wrap it up动画.swf",
    "Unit 4 PartA Lets learn动画.swf",
    "Unit 4 PartB Lets learn动画.swf",
    "Unit 4 Then and now歌曲.swf",
    "Unit 4课文朗读.swf",
    "Unit 5 P42 Mike met new friends Help him talk about them动画.swf",
    "Unit 5 P50 Recycle Read the chant动画.swf",
    "Unit 5 P51 Recycle Story time动画.swf",
};

struct PageRange {
    int first;
    int last;
    const char* unitText;
};

// The ranges leave gaps, so page 11, 21, 31 or 41 lies outside every range, as does any page below
// 2 or above 50. Each of these gives the empty text.
constexpr std::array<PageRange, 5> kUnitPages = {{
    {2, 10, "Unit 1"},
    {12, 20, "Unit 2"},
    {22, 30, "Unit 3"},
    {32, 40, "Unit 4"},
    {42, 50, "Unit 5"},
}};

} // namespace

const std::array<Text, kAnimationFileCount>& animationFileTable() {
    // A function-local static, so the GBK conversion runs once, on the first call, and later calls
    // return the same array.
    static const std::array<Text, kAnimationFileCount> table = [] {
        std::array<Text, kAnimationFileCount> names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = utf8ToGbk(kNamesUtf8[i]);
        }
        return names;
    }();
    return table;
}

std::vector<Text> listAnimationFiles() {
    const auto& table = animationFileTable();
    return {table.begin(), table.end()};
}

Text unitTextOfPage(int page) {
    for (const PageRange& range : kUnitPages) {
        if (page >= range.first && page <= range.last) return range.unitText;
    }
    return {};
}

std::vector<Text> animationFilesOfUnit(std::string_view unitText) {
    std::vector<Text> names;
    // Pages outside every range give an empty unit text, and this returns no names for them.
    if (unitText.empty()) return names;
    for (const Text& name : animationFileTable()) {
        // "Unit 1课文朗读.swf" has no blank after the digit, yet its first six bytes are still "Unit
        // 1", so it counts as part of Unit 1.
        if (sameText(leftText(name, kUnitTextLength), unitText)) names.push_back(name);
    }
    return names;
}

Text animationFilePath(std::string_view name) {
    Text path = utf8ToGbk(runDirectory().native());
    path += "\\flash\\swf\\";
    path += name;
    return path;
}

} // namespace zorvel
