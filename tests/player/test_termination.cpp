// A request from outside to end the player (SIGTERM, SIGINT, SIGHUP) closes it the ordinary way: the
// started program ends by itself with exit code 0. The real program runs from a run directory of its
// own on Qt's offscreen platform, with SDL's dummy audio driver.

#include "player_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using zorvel::testing::TemporaryRunDirectory;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The started player: its pid, and the read end of the pipe whose write end it closes once its event
// loop runs. Killed and reaped if a test leaves it running.
class StartedPlayer {
  public:
    explicit StartedPlayer(const fs::path& program) {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        m_ready = fds[0];
        // The starter's environment, with the variables that the test sets itself.
        auto setHere = [](const std::string& variable) {
            for (const char* name :
                 {"QT_QPA_PLATFORM=", "SDL_AUDIODRIVER=", "ZORVEL_READY_FD=", "ZORVEL_SHOW_MODE="})
                if (variable.rfind(name, 0) == 0) return true;
            return false;
        };
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry)
            if (!setHere(*entry)) variables.emplace_back(*entry);
        variables.push_back("QT_QPA_PLATFORM=offscreen");
        variables.push_back("SDL_AUDIODRIVER=dummy");
        variables.push_back("ZORVEL_READY_FD=3"); // the write end, as descriptor 3 of the player
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3); // dup2 clears close-on-exec
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~StartedPlayer() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_ready >= 0) ::close(m_ready);
    }
    StartedPlayer(const StartedPlayer&) = delete;
    StartedPlayer& operator=(const StartedPlayer&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // True once the player has reported that it is ready for input (it closed the pipe).
    bool waitUntilReady(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watched{m_ready, POLLIN, 0};
            if (::poll(&watched, 1, 100) > 0) {
                char byte = 0;
                if (::read(m_ready, &byte, 1) == 0) return true;
            }
            if (ended()) return false;
        }
        return false;
    }

    // True once the player holds a file of that name open (the main window holds the database open from
    // its start-up on).
    bool waitUntilFileOpen(const std::string& name, std::chrono::seconds limit) {
        const fs::path descriptors = fs::path("/proc") / std::to_string(m_pid) / "fd";
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !ended()) {
            std::error_code error;
            for (const fs::directory_entry& fd : fs::directory_iterator(descriptors, error))
                if (fs::read_symlink(fd.path(), error).filename() == name) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Waits for the player to end by itself; its wait status, or nothing when it is still running.
    std::optional<int> waitForEnd(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ended()) return m_status;
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

  private:
    bool ended() {
        if (m_reaped) return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        m_reaped = true;
        m_status = status;
        return true;
    }

    pid_t m_pid = -1;
    int m_ready = -1;
    bool m_reaped = false;
    int m_status = 0;
};

class Termination : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        const fs::path built = ZORVEL_TEST_PLAYER_PROGRAM;
        ASSERT_TRUE(fs::exists(built)) << built;
        // The program finds its content beside itself.
        fs::copy_file(built, m_run.path() / "main");
    }

    TemporaryRunDirectory m_run;
};

TEST_P(Termination, signalToARunningPlayer_closesItsWindowsAndItExitsWithZero) {
    StartedPlayer player(m_run.path() / "main");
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
    StartedPlayer player(m_run.path() / "main");
    ASSERT_TRUE(player.started());
    ASSERT_TRUE(player.waitUntilFileOpen("data.mdb", 60s)) << "the main window never opened the database";
    ASSERT_EQ(::kill(player.pid(), SIGTERM), 0);
    const std::optional<int> status = player.waitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the player is still running";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(zorvel::readIniValue(m_run.iniFile(), zorvel::utf8ToGbk("页码"), zorvel::utf8ToGbk("第几页")),
              "40");
    if (!fs::exists(m_run.path() / "dlls" / "clean_book_pic")) return; // no demo content, no clean-up
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    auto pageImages = [&] {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_run.path() / "book_pic"))
            count += entry.path().extension() == ".jpg" || entry.path().extension() == ".zip";
        return count;
    };
    while (pageImages() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pageImages(), 0) << "book_pic still holds page images";
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

} // namespace
