#pragma once
// Shared by the tests of the practice rules: readable step lists in failure messages, PageRegion rows,
// and a learner that carries steps out on plain state the way a window handler would.

#include "common/text.h"
#include "player/drills/practice_step.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::practice {

inline void PrintTo(const Step& step, std::ostream* out) {
    *out << "{kind " << static_cast<int>(step.kind);
    if (!step.control.empty()) *out << ", " << step.control.view();
    if (!step.text.empty()) *out << ", \"" << gbkToUtf8(step.text) << '"';
    *out << ", " << step.value << ", " << step.value2 << '}';
}

} // namespace zorvel::practice

namespace zorvel::testing {

// A region of a page; strings are UTF-8 (converted to GBK).
inline PageRegion regionRow(const char* id, const char* english, const char* chinese = "",
                            const char* startMs = "0", const char* durationMs = "0", const char* unit = "1") {
    PageRegion region;
    region.id = textToInt(id);
    region.unit = unit;
    region.chinese = utf8ToGbk(chinese);
    region.startMs = startMs;
    region.durationMs = durationMs;
    region.rect = {10, 10, 20, 20};
    region.english = utf8ToGbk(english);
    return region;
}

inline practice::Steps joined(std::initializer_list<practice::Steps> parts) {
    practice::Steps all;
    for (const practice::Steps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The state steps change, and a log of every step carried out. A processed wait runs the nested event
// set for it (once), as a handler's event processing would.
struct Learner {
    PlayerMode mode = PlayerMode::PointReading;
    int currentItem = 1;
    int currentWordItem = 1;
    int currentQuestion = 1;
    int wrongAnswerCount = 0;
    Text testUnit;
    practice::Steps done;
    std::vector<std::function<void()>> duringNextProcessedWait;

    void carryOut(const practice::Step& step) {
        using practice::StepKind;
        done.push_back(step);
        switch (step.kind) {
        case StepKind::SetMode:
            mode = static_cast<PlayerMode>(step.value);
            break;
        case StepKind::SetCurrentItem:
            currentItem = step.value;
            break;
        case StepKind::SetCurrentWordItem:
            currentWordItem = step.value;
            break;
        case StepKind::SetCurrentQuestion:
            currentQuestion = step.value;
            break;
        case StepKind::SetWrongAnswerCount:
            wrongAnswerCount = step.value;
            break;
        case StepKind::SetTestUnit:
            testUnit = step.text;
            break;
        case StepKind::ProcessedWait:
            if (!duringNextProcessedWait.empty()) {
                auto nested = std::move(duringNextProcessedWait.front());
                duringNextProcessedWait.erase(duringNextProcessedWait.begin());
                nested();
            }
            break;
        default:
            break;
        }
    }
    void carryOut(const practice::Steps& steps) {
        for (const practice::Step& step : steps)
            carryOut(step);
    }

    // The texts of the steps of one kind, in order (sounds, messages, captions...).
    std::vector<Text> texts(practice::StepKind kind) const {
        std::vector<Text> found;
        for (const practice::Step& step : done)
            if (step.kind == kind) found.push_back(step.text);
        return found;
    }
};

} // namespace zorvel::testing
