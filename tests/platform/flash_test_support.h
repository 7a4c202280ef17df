#pragma once
// Fixtures for the tests of the Flash-playing library and the player's binding to it: a run directory
// of its own with the player setting, environment variables set for one test, and the report that a
// started stand-in program writes.

#include "common/ini.h"
#include "common/text.h"
#include "tests/common/archive_test_support.h"
#include "tests/platform/poll_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace zorvel::testing {

// Sets (or, with nullopt, removes) an environment variable and puts the old value back at the end.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A run directory with reg/, dlls/ and flash/swf/, below a folder whose name has blanks and Chinese.
class FlashRunDirectory {
  public:
    FlashRunDirectory() : m_folder("zorvel-flash") {
        m_run = m_folder.path() / "运行 目录";
        for (const char* sub : {"reg", "dlls", "flash/swf"}) {
            std::filesystem::create_directories(m_run / sub);
        }
    }
    const std::filesystem::path& path() const { return m_run; }
    std::filesystem::path below(const std::filesystem::path& relative) const { return m_run / relative; }

    // Section 动画, key 播放器 of reg/配置文件2.ini, written as GBK.
    bool setPlayer(const Text& gbkValue) const {
        return writeIniValue(m_run / "reg" / "配置文件2.ini", utf8ToGbk("动画"), utf8ToGbk("播放器"),
                             gbkValue);
    }

  private:
    TempFolder m_folder;
    std::filesystem::path m_run;
};

using Report = std::map<std::string, std::string>;

// The "key=value" lines of a file that a started program writes whole; empty when none came in 15 s.
inline Report waitForReport(const std::filesystem::path& file) {
    waitFor([&] { return std::filesystem::exists(file); });
    const Bytes bytes = fileBytes(file);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    Report report;
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

// Ends the processes of the stand-in SWF player that wrote reportFile, if any did and each process id
// still belongs to it: never another process that has taken the id since.
inline void endStandInPlayer(const std::filesystem::path& reportFile) {
    if (!std::filesystem::exists(reportFile)) return;
    const Report report = waitForReport(reportFile);
    const auto pids = report.find("pids");
    if (pids == report.end()) return;
    std::istringstream list(pids->second);
    pid_t pid = 0;
    while (list >> pid) {
        const Bytes cmdline = fileBytes("/proc/" + std::to_string(pid) + "/cmdline");
        if (std::string(cmdline.begin(), cmdline.end()).find("standin_swf_player") != std::string::npos)
            ::kill(pid, SIGTERM);
    }
}

} // namespace zorvel::testing
