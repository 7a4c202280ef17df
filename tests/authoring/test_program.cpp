// The built program Tovrelle in a run directory of its own: it starts, unpacks its archive, and a request
// to end closes its window the ordinary way, so that it remembers its page and starts the player beside it.

#include "authoring_test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace zorvel;
using namespace zorvel::testing;

namespace {

namespace fs = std::filesystem;

// Waits for the child to end, at most seconds; false (the child killed) when it does not.
bool waitForEnd(pid_t child, int seconds, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(ToolProgram, endRequest_closesTheWindow_remembersThePage_startsThePlayerBesideIt) {
    TemporaryRunDirectory run;
    if (!run.usesDemoContent()) GTEST_SKIP() << "the demo content has not been generated";
    writeIniValue(run.iniFile(), gbk("DIY页码"), gbk("第几页"), "3");
    const fs::path tool = run.path() / "Tovrelle";
    fs::copy_file(ZORVEL_TOOL_PROGRAM, tool);
    fs::copy_file(ZORVEL_FAKE_PROGRAM, run.path() / "main");
    const fs::path playerOut = run.path() / "player-started.txt";
    ::setenv("FAKE_PROGRAM_OUT", playerOut.c_str(), 1);
    ::setenv("FAKE_PROGRAM_MODE", "exit", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    char* arguments[] = {const_cast<char*>(tool.c_str()), nullptr};
    pid_t child = -1;
    ASSERT_EQ(::posix_spawn(&child, tool.c_str(), nullptr, nullptr, arguments, environ), 0);
    // The archive is written once the window is being created, after the request handler is in place.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(run.path() / "book_pic" / "allpic.zip") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_TRUE(waitForEnd(child, 30, status));
    ::unsetenv("FAKE_PROGRAM_OUT");
    ::unsetenv("FAKE_PROGRAM_MODE");

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(run.path() / "book_pic" / "72.jpg"));
    // "3" selected the item "30".
    EXPECT_EQ(readIniValue(run.iniFile(), gbk("DIY页码"), gbk("第几页")), "30");
    ASSERT_TRUE(processEventsUntil([&] { return fs::exists(playerOut); }));
    const std::string started = fileText(playerOut);
    EXPECT_NE(started.find("argc=1\n"), std::string::npos) << started;
    EXPECT_NE(started.find("argv0=" + (run.path() / "main").string() + "\n"), std::string::npos) << started;
    EXPECT_NE(started.find("cwd=" + run.path().string() + "\n"), std::string::npos) << started;
}

} // namespace
