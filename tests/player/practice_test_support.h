#pragma once
// Shared by the tests of the practice rules: readable step lists in failure messages, PageRegion rows,
// and a learner that carries steps out on plain state the way a window handler would.

#include "common/text.h"
#include "player/player_globals.h"
#include "player/practice/practice_step.h"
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

// The practice state the steps change, carried out by the runner's own state handling, and a log of
// every step carried out. A processed wait runs the nested event set for it (once), as a handler's event
// processing would.
struct Learner : PracticeState {
    practice::Steps done;
    std::vector<std::function<void()>> duringNextProcessedWait;

    Learner() {
        currentMode = PlayerMode::PointReading;
        currentItem = 1;
        currentWordItem = 1;
        currentQuestion = 1;
    }

    void carryOut(const practice::Step& step) {
        done.push_back(step);
        practice::setState(*this, step);
        if (step.kind == practice::StepKind::ProcessedWait && !duringNextProcessedWait.empty()) {
            auto nested = std::move(duringNextProcessedWait.front());
            duringNextProcessedWait.erase(duringNextProcessedWait.begin());
            nested();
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
