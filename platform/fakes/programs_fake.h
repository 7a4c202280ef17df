#pragma once
// A ProgramStarter for tests: starts nothing and writes each request to a shared CallLog:
//   "start Tovrelle"        startProgram (the program's file name, UTF-8)
//   "start clean-up"        startCleanupProcess
// m_refuse makes every request fail, as a missing program does.

#include "platform/fakes/call_log.h"
#include "platform/programs.h"

#include <filesystem>
#include <vector>

namespace zorvel {

class FakeProgramStarter : public ProgramStarter {
  public:
    explicit FakeProgramStarter(CallLog& log) : m_log(log) {}

    bool startProgram(const std::filesystem::path& program) override;
    bool startCleanupProcess(const std::filesystem::path& runDir) override;

    std::vector<std::filesystem::path> m_programs; // every program asked for, in order
    std::vector<std::filesystem::path> m_cleanedRunDirs;
    bool m_refuse = false;

  private:
    CallLog& m_log;
};

} // namespace zorvel
