#pragma once
// Writes the content database: the region table and the choice-question table, keyed with the password.

#include "book.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zorvel::content {

// One row of the region table; coordinates in client pixels of the 990 x 671 page box.
struct RegionRecord {
    int unit = 0; // 0 is stored as NULL
    int page = 0;
    int order = 0;       // 序号, 1-based within the spread
    std::string english; // UTF-8
    std::string chinese; // UTF-8, may be empty
    std::string mp3;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::string start; // "[mm:ss.xx]"
    std::string end;
};

// Replaces the file. False (with the reason in error) when anything fails.
bool writeContentDatabase(const std::filesystem::path& file, const std::string& password,
                          const std::vector<RegionRecord>& regions,
                          const std::vector<ChoiceQuestion>& questions, std::string& error);

} // namespace zorvel::content
