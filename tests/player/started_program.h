#pragma once
// Starting one of our programs as its user's starter would, and watching it until it ends.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace zorvel::testing {

// A started program of ours: its pid, and the read end of the pipe whose write end it closes once its
// event loop runs. Killed and reaped if a test leaves it running. It runs on Qt's offscreen platform with
// SDL's dummy audio driver.
class StartedProgram {
  public:
    explicit StartedProgram(const std::filesystem::path& program, std::vector<std::string> arguments = {}) {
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
        std::vector<char*> argv{path.data()};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~StartedProgram() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_ready >= 0) ::close(m_ready);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // True once the program has reported that it is ready for input (it closed the pipe).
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

    // True once the program holds a file of that name open for writing. The main window holds the database
    // open read-write from its start-up on; a read of it (its salt is read while the splash shows) does not
    // count.
    bool waitUntilFileOpenForWriting(const std::string& name, std::chrono::seconds limit) {
        const std::filesystem::path process = std::filesystem::path("/proc") / std::to_string(m_pid);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !ended()) {
            std::error_code error;
            for (const std::filesystem::directory_entry& fd :
                 std::filesystem::directory_iterator(process / "fd", error))
                if (std::filesystem::read_symlink(fd.path(), error).filename() == name &&
                    openForWriting(process / "fdinfo" / fd.path().filename()))
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits for the program to end by itself; its wait status, or nothing when it is still running.
    std::optional<int> waitForEnd(std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ended()) return m_status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

  private:
    // The access mode in the descriptor's /proc fdinfo: its "flags:" line, in octal.
    static bool openForWriting(const std::filesystem::path& fdinfo) {
        std::ifstream in(fdinfo);
        std::string field;
        while (in >> field) {
            if (field != "flags:") continue;
            std::string octal;
            in >> octal;
            const long flags = std::strtol(octal.c_str(), nullptr, 8);
            return (flags & O_ACCMODE) != O_RDONLY;
        }
        return false;
    }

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

} // namespace zorvel::testing
