// A request from outside to end the player (SIGTERM, SIGINT, SIGHUP) closes it the ordinary way: the
// started program ends by itself with exit code 0. The real program runs from a run directory of its
// own on Qt's offscreen platform, with SDL's dummy audio driver.

#include "player_test_support.h"
#include "started_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>

using zorvel::testing::StartedProgram;
using zorvel::testing::TemporaryRunDirectory;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The real program in a run directory of its own, with the built clean-up program beside it.
class StartedPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path built = ZORVEL_TEST_PLAYER_PROGRAM;
        ASSERT_TRUE(fs::exists(built)) << built;
        // The program finds its content beside itself.
        fs::copy_file(built, m_run.path() / "main");
#ifdef ZORVEL_CLEANUP_PROGRAM
        fs::copy_file(ZORVEL_CLEANUP_PROGRAM, m_run.path() / "dlls" / "clean_book_pic",
                      fs::copy_options::overwrite_existing);
#endif
    }

    // The page images and allpic.zip left in book_pic once the clean-up has had its time.
    int pageImagesLeft() {
        auto count = [&] {
            int found = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(m_run.path() / "book_pic"))
                found += entry.path().extension() == ".jpg" || entry.path().extension() == ".zip";
            return found;
        };
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (count() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        return count();
    }
    std::string rememberedPage() {
        return zorvel::readIniValue(m_run.iniFile(), zorvel::utf8ToGbk("页码"), zorvel::utf8ToGbk("第几页"));
    }

    TemporaryRunDirectory m_run;
};

class Termination : public StartedPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(Termination, signalToARunningPlayer_closesItsWindowsAndItExitsWithZero) {
    StartedProgram player(m_run.path() / "main");
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(player.waitUntilReady(60s)) << "the player never became ready for input";
    ASSERT_EQ(::kill(player.pid(), GetParam()), 0);
    const std::optional<int> status = player.waitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the player is still running after " << strsignal(GetParam());
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    if (WIFEXITED(*status)) {
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
}

// The closing steps of the main window run as on any other closing: the page is remembered (written
// anew: "040" is read as 40 and written as "40") and the clean-up empties book_pic after the player.
TEST_F(Termination, sigtermWithThePlayerWindowOpen_closesItRemembersThePageAndEmptiesBookPic) {
    m_run.setRememberedPage("040");
    StartedProgram player(m_run.path() / "main");
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(player.waitUntilFileOpenForWriting("data.mdb", 60s))
        << "the main window never opened the database";
    ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
    const std::optional<int> status = player.waitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the player is still running";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(rememberedPage(), "40");
    if (!fs::exists(m_run.path() / "dlls" / "clean_book_pic")) return; // no clean-up program to start
    EXPECT_EQ(pageImagesLeft(), 0) << "book_pic still holds page images";
}

// Asked to end while the splash shows (the unpack running at 0.5 s, the splash's pause at 2 s), the program
// ends the ordinary way: the unpack is awaited, the clean-up empties book_pic, and the page is not written,
// since no main window read it.
class SignalDuringTheSplash : public StartedPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalDuringTheSplash, sigterm_endsWithZero_bookPicEmptied_pageNotWritten) {
    m_run.setRememberedPage("040");
    StartedProgram player(m_run.path() / "main");
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(player.waitUntilReady(60s)) << "the player never became ready for input";
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
    const std::optional<int> status = player.waitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the player is still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(rememberedPage(), "040") << "the page was written although no main window read it";
    ASSERT_TRUE(fs::exists(m_run.path() / "dlls" / "clean_book_pic"));
    EXPECT_EQ(pageImagesLeft(), 0) << "book_pic still holds page images";
}

INSTANTIATE_TEST_SUITE_P(AfterTheStart, SignalDuringTheSplash, ::testing::Values(500, 2000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "at" + std::to_string(info.param) + "ms";
                         });

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

} // namespace
