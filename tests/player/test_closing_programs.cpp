// The window closed from inside one of its handlers' nested loops, in a started program built as the
// player and the tool are (real waits, message boxes, modal move and signal handling): by the exit button,
// its question answered Yes, or by SIGTERM. The program must end by itself with exit code 0; in the
// sanitizer build a use of the window after it was freed would end it otherwise.

#include "player_test_support.h"
#include "started_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <sys/wait.h>

using zorvel::testing::StartedProgram;
using zorvel::testing::TemporaryRunDirectory;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct LoopCase {
    const char* loop;
    const char* way;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.loop << " by " << c.way;
}

class ClosingInANestedLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ClosingInANestedLoop, programEndsByItselfWithZero) {
    TemporaryRunDirectory run;
    const fs::path program = run.path() / "closing_in_nested_loop";
    fs::copy_file(ZORVEL_CLOSING_IN_NESTED_LOOP, program);
    StartedProgram started(program, {GetParam().loop, GetParam().way});
    ASSERT_TRUE(started.started());
    const std::optional<int> status = started.waitForEnd(120s);
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    if (WEXITSTATUS(*status) == 77) GTEST_SKIP() << "the content has nothing to ask";
    EXPECT_NE(WEXITSTATUS(*status), 3) << "the window did not close inside the nested loop";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

const LoopCase kCases[] = {
    {"choice-right", "button"}, {"choice-right", "signal"}, {"choice-wrong", "button"},
    {"choice-wrong", "signal"}, {"word-wrong", "button"},   {"word-wrong", "signal"},
    {"message-box", "signal"},  {"marker-move", "button"},  {"marker-move", "signal"},
};

INSTANTIATE_TEST_SUITE_P(LoopsAndWays, ClosingInANestedLoop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             std::string name = std::string(info.param.loop) + "_" + info.param.way;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
