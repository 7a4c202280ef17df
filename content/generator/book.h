#pragma once
// The demo textbook: its text (our own sentences with Chinese translations) and the plan of every spread.
// Texts are UTF-8 here; the database stores them as UTF-8 as well.

#include <string>
#include <vector>

namespace zorvel::content {

// Scene drawn in a page's picture panel; stored values are never persisted.
enum class Scene { School = 0, Body = 1, Park = 2, Travel = 3, ThenNow = 4, Zoo = 5, Goodbye = 6 };

struct Line {
    std::string speaker;
    std::string english;
    std::string chinese; // empty only on the closing page: a drill's 看中找英 would show nothing
    std::string keyword; // a part of english that gets a region of its own, inside the line's
    std::string keywordChinese = {}; // the keyword's translation; lines without a keyword leave it out
};

struct Word {
    std::string english;
    std::string chinese;
    int unit = 0; // the unit the word comes from; 0 when not known
};

struct PagePlan {
    int number = 0; // printed page number
    Scene scene = Scene::School;
    std::string heading; // unit heading shown at the top, e.g. "Unit 1  Hello, friends!"
    bool headingIsRegion = false;
    std::string headingChinese;
    std::string section; // "Let's talk", "Let's learn", ...
    bool sectionIsRegion = false;
    std::string sectionChinese; // the section region's translation; none on the closing page
    std::vector<Line> lines;    // dialogue boxes
    std::vector<Word> words;    // word-list pages
};

struct SpreadPlan {
    int page = 0;        // even number of the spread (its image is page + ".jpg")
    int unit = 0;        // 1..6 for unit and recycle pages, 0 for the closing page
    unsigned colour = 0; // 0xRRGGBB of the unit
    PagePlan left;
    PagePlan right;
};

struct ChoiceQuestion {
    std::string unit;     // "1".."6"
    std::string question; // holds a full-width "（" where the letter goes
    std::string a, b, c;  // each begins with its letter; c may be empty
    std::string right;    // "A", "B" or "C"
};

struct UnitInfo {
    int number = 0;
    std::string title;   // "Hello, friends!"
    std::string chinese; // "你好，朋友们！"
    unsigned colour = 0;
    Scene scene = Scene::School;
};

const std::vector<UnitInfo>& units(); // the five units and the recycle part (number 6)
std::vector<SpreadPlan> bookPlan();   // spreads 2 to 72
const std::vector<ChoiceQuestion>& choiceQuestions();

} // namespace zorvel::content
