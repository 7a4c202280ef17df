#pragma once
// The unit animations: a fixed table of 32 Flash file names under the run directory's "\flash\swf\",
// and the rule that ties a page to its textbook unit. The player lists them and the demo content
// generator writes them, both from this one table. Texts are GBK.

#include "common/text.h"

#include <array>
#include <string_view>
#include <vector>

namespace zorvel {

inline constexpr int kAnimationFileCount = 32;
// Pixels of list height per listed file.
inline constexpr int kAnimationListItemHeight = 18;

// The 32 names in their fixed order. Each begins with its unit text ("Unit 1" to "Unit 5", 6 bytes);
// within a unit the names stand in ascending byte order.
const std::array<Text, kAnimationFileCount>& animationFileTable();

// A new copy of the table in table order, owned by the caller.
std::vector<Text> listAnimationFiles();

// The unit text of a page: "Unit 1" for pages 2 to 10, "Unit 2" for 12 to 20, "Unit 3" for 22 to 30,
// "Unit 4" for 32 to 40, "Unit 5" for 42 to 50 (bounds inclusive); empty for every other page.
Text unitTextOfPage(int page);

// The names whose first 6 bytes equal unitText byte for byte, in table order; none for an empty text.
std::vector<Text> animationFilesOfUnit(std::string_view unitText);

// The full path handed to the Flash library: the run directory as GBK text + "\flash\swf\" + name.
Text animationFilePath(std::string_view name);

} // namespace zorvel
