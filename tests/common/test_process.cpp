/*
 * Tests starting programs through startProgram and startDetachedProgram, with a fake program that
 * writes "key=value" lines to the file named in FAKE_PROGRAM_OUT and acts by FAKE_PROGRAM_MODE.
 * Each test gets its own mkdtemp folder and sets these variables in SetUp; waitForReport waits for
 * the file, parses it and records the reported pid. TearDown kills each recorded pid only while it
 * still runs and its command line names the fake program, so a reused process id is left alone.
 * Helpers read /proc for a process's state and scan this process's descriptors for those a child
 * could inherit.
 */
#include "common/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace zorvel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Report = std::map<std::string, std::string>;

// A missing file leaves the stream failed, so the result is an empty string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads whitespace-separated numbers and stops at the first token that is not one.
std::set<int> parseFds(const std::string& text) {
    std::set<int> fds;
    std::istringstream in(text);
    int fd = 0;
    while (in >> fd) {
        fds.insert(fd);
    }
    return fds;
}

// Descriptors of this process that a started program could inherit (those without close-on-exec).
std::set<int> inheritableFds() {
    std::set<int> fds;
    // Only descriptors 0 to 1023 are checked; F_GETFD gives -1 for a closed one.
    for (int fd = 0; fd < 1024; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags != -1 && !(flags & FD_CLOEXEC)) {
            fds.insert(fd);
        }
    }
    return fds;
}

bool isRunning(pid_t pid) {
    // In /proc/<pid>/stat the state letter follows ") ", and rfind is used because the command
    // name in the parentheses may itself hold ')'; for "123 (假 程序) S ..." the letter is 'S'. A
    // vanished process gives an empty string, so false, and a zombie 'Z' also counts as not
    // running.
    const std::string stat = readBytes("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// True once the process has ended and been reaped (no zombie left behind).
bool isGoneWithin10s(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The /proc entry stays while the process is a zombie, so its disappearance means it was also
    // reaped.
    while (fs::exists(proc) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return !fs::exists(proc);
}

class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the string is passed writable and then holds
        // the created folder's name.
        std::string pattern = (fs::temp_directory_path() / "process-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_out = m_root / "report.txt";
        ::setenv("FAKE_PROGRAM_OUT", m_out.c_str(), 1);
        ::unsetenv("FAKE_PROGRAM_MODE");
    }
    void TearDown() override {
        // Only our own program is ended: the process id must still belong to it.
        for (const pid_t pid : m_started) {
            // A pid recorded from a report may have ended and been reused; both the state and the
            // command line are checked before killing.
            const std::string cmdline = readBytes("/proc/" + std::to_string(pid) + "/cmdline");
            if (isRunning(pid) && (cmdline.find("fake_program") != std::string::npos ||
                                   cmdline.find("假 程序") != std::string::npos)) {
                ::kill(pid, SIGKILL);
            }
        }
        ::unsetenv("FAKE_PROGRAM_OUT");
        ::unsetenv("FAKE_PROGRAM_MODE");
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_root, error);
    }

    // Waits up to 10 s for the file that the program writes.
    static Report waitForReport(const fs::path& file) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Returns after 10 s even without a file; the report is then empty, which the tests check
        // for.
        while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        Report report;
        std::istringstream in(readBytes(file));
        std::string line;
        while (std::getline(in, line)) {
            // Lines without '=' are skipped; the key ends at the first '=', so a value may itself
            // contain '='.
            const auto equals = line.find('=');
            if (equals != std::string::npos) {
                report[line.substr(0, equals)] = line.substr(equals + 1);
            }
        }
        return report;
    }

    Report waitForReport() {
        Report report = waitForReport(m_out);
        // Reports carrying a pid are recorded so TearDown can end the program if a test stops
        // early.
        if (report.count("pid")) {
            m_started.push_back(static_cast<pid_t>(std::stol(report["pid"])));
        }
        return report;
    }

    fs::path m_root;
    fs::path m_out;
    std::vector<pid_t> m_started;
};

} // namespace

TEST_F(ProcessTest, pathThatCannotBeStarted_givesFalseWithoutWaiting) {
    const fs::path plainFile = m_root / "not executable";
    std::ofstream(plainFile) << "#!/bin/sh\n";
    const fs::path missing = m_root / "missing";
    // A missing path, a plain file without execute permission, a folder and an empty path must
    // each be refused.
    for (const fs::path& path : {missing, plainFile, m_root, fs::path()}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(startProgram(path)) << path;
        // Under 900 ms, so a failed start does not sit through the roughly one-second wait for
        // readiness seen in the never-ready test.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms) << path;
    }
    // No report file means the program never ran for any of the paths.
    EXPECT_FALSE(fs::exists(m_out));
}

TEST_F(ProcessTest, programThatReportsReady_runsWithOneArgumentAndStarterFolder) {
    // Taken before the start, so descriptors the test process would hand to any child are told
    // apart from ones leaked by startProgram.
    const std::set<int> ours = inheritableFds();
    ASSERT_TRUE(startProgram(ZORVEL_FAKE_PROGRAM));
    Report report = waitForReport();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report["argc"], "1");
    EXPECT_EQ(report["argv0"], ZORVEL_FAKE_PROGRAM);
    EXPECT_EQ(report["show"], "normal");
    // The readiness pipe reaches the program as descriptor 3, with its number in ZORVEL_READY_FD.
    EXPECT_EQ(report["readyfd"], "3");
    // The program runs in the starter's current folder.
    EXPECT_EQ(report["cwd"], fs::current_path().string());

    // Before its report the program holds the readiness pipe at 3 and nothing of ours beyond what we
    // would hand to any program anyway.
    const std::set<int> before = parseFds(report["fds"]);
    EXPECT_TRUE(before.count(3));
    for (const int fd : before) {
        EXPECT_TRUE(fd == 3 || ours.count(fd)) << "leaked descriptor " << fd;
    }

    // After its report the descriptor is closed and the variable gone.
    Report after = waitForReport(fs::path(m_out.string() + ".after"));
    EXPECT_EQ(after["readyfd"], "none");
    // If descriptor 3 was already one of ours and inheritable, it stays open in the child anyway,
    // so its closing can only be checked when it was not.
    if (!ours.count(3)) {
        EXPECT_FALSE(parseFds(after["fds"]).count(3));
    }
}

TEST_F(ProcessTest, hiddenMode_reachesProgram) {
    ASSERT_TRUE(startProgram(ZORVEL_FAKE_PROGRAM, ShowMode::Hidden));
    EXPECT_EQ(waitForReport()["show"], "hidden");
}

TEST_F(ProcessTest, starterVariablesOfItsOwn_areReplaced) {
    // A starter that was itself started (and has not reported yet) hands on fresh values.
    ::setenv("ZORVEL_READY_FD", "77", 1);
    ::setenv("ZORVEL_SHOW_MODE", "hidden", 1);
    // The result is kept and the variables removed before the assertion, so a failed start does
    // not leave them set for later tests.
    const bool started = startProgram(ZORVEL_FAKE_PROGRAM, ShowMode::Normal);
    ::unsetenv("ZORVEL_READY_FD");
    ::unsetenv("ZORVEL_SHOW_MODE");
    ASSERT_TRUE(started);
    Report report = waitForReport();
    // The program gets descriptor 3 and the given show mode, not the stale 77 and hidden set
    // above.
    EXPECT_EQ(report["readyfd"], "3");
    EXPECT_EQ(report["show"], "normal");
}

TEST_F(ProcessTest, pathWithBlankAndChineseCharacters_starts) {
    const fs::path folder = m_root / "程序 目录";
    fs::create_directories(folder);
    const fs::path program = folder / "假 程序";
    fs::copy_file(ZORVEL_FAKE_PROGRAM, program);
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(startProgram(program));
    Report report = waitForReport();
    EXPECT_EQ(report["argc"], "1");
    // argv0 is the full path with its blank and Chinese characters intact, so it was passed as one
    // argument.
    EXPECT_EQ(report["argv0"], program.string());
}

TEST_F(ProcessTest, programThatNeverReportsReady_isLeftRunningAfterAboutOneSecond) {
    ::setenv("FAKE_PROGRAM_MODE", "never", 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(startProgram(ZORVEL_FAKE_PROGRAM));
    const auto waited = std::chrono::steady_clock::now() - started;
    // startProgram waits about a second for the readiness report before giving up waiting and
    // returning true.
    EXPECT_GE(waited, 950ms);

    Report report = waitForReport();
    ASSERT_TRUE(report.count("pid"));
    const pid_t pid = static_cast<pid_t>(std::stol(report["pid"]));
    // The program is not killed when the wait runs out; it is still running.
    EXPECT_TRUE(isRunning(pid));

    // Once it ends, nobody has to wait for it: it does not stay behind as a zombie.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_TRUE(isGoneWithin10s(pid));
    // Cleared so TearDown does not touch a process id that may already belong to another process.
    m_started.clear();
}

TEST_F(ProcessTest, programThatEndsAtOnce_givesTrueAndIsReaped) {
    ::setenv("FAKE_PROGRAM_MODE", "exit", 1);
    ASSERT_TRUE(startProgram(ZORVEL_FAKE_PROGRAM));
    Report report = waitForReport();
    ASSERT_TRUE(report.count("pid"));
    EXPECT_TRUE(isGoneWithin10s(static_cast<pid_t>(std::stol(report["pid"]))));
    m_started.clear();
}

TEST_F(ProcessTest, detachedProgram_getsItsArgumentsWholeInASessionOfItsOwn) {
    ::setenv("FAKE_PROGRAM_MODE", "exit", 1);
    // The arguments hold a blank, a ';', '$HOME', '*' and an empty string, which must arrive
    // unchanged, so no shell expansion happens.
    const pid_t pid = startDetachedProgram(ZORVEL_FAKE_PROGRAM, {"a b;c", "/课 本/$HOME*.swf", ""});
    ASSERT_GT(pid, 0);
    Report report = waitForReport();
    EXPECT_EQ(report["argc"], "4");
    EXPECT_EQ(report["argv0"], ZORVEL_FAKE_PROGRAM);
    EXPECT_EQ(report["argv1"], "a b;c");
    EXPECT_EQ(report["argv2"], "/课 本/$HOME*.swf");
    EXPECT_EQ(report["argv3"], "");
    EXPECT_EQ(report["pid"], std::to_string(pid));
    // A session id equal to the pid means the program leads a new session of its own.
    EXPECT_EQ(report["sid"], std::to_string(pid));

    // The test never waits for the pid, so its vanishing shows something else reaped it.
    EXPECT_TRUE(isGoneWithin10s(pid));
    m_started.clear();
}

TEST_F(ProcessTest, detachedProgramThatCannotBeStarted_givesMinusOne) {
    const fs::path plainFile = m_root / "not executable";
    std::ofstream(plainFile) << "#!/bin/sh\n";
    for (const fs::path& path : {m_root / "missing", plainFile, m_root, fs::path()}) {
        // Each unstartable path gives -1 rather than a pid.
        EXPECT_EQ(startDetachedProgram(path, {"x"}), -1) << path;
    }
}

TEST(ProcessNotStarted, reportAndShowMode_doNothingHarmful) {
    ::unsetenv("ZORVEL_SHOW_MODE");
    // Without ZORVEL_SHOW_MODE set, the requested mode is Normal.
    EXPECT_EQ(requestedShowMode(), ShowMode::Normal);
    // This test binary was not started by startProgram: the report must not close anything.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    reportReadyForInput();
    // F_GETFD still succeeding shows the descriptor was not closed.
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);
    ::close(fd);
}
