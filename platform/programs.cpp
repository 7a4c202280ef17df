/*
 * The real ProgramStarter: a single static object that passes each call on to the free functions
 * in common/process.h and common/page_folder.h.
 */
#include "platform/programs.h"

#include "common/page_folder.h"
#include "common/process.h"

namespace zorvel {

namespace {

class SystemProgramStarter : public ProgramStarter {
  public:
    bool startProgram(const std::filesystem::path& program) override {
        // The zorvel:: qualifier reaches the free function; unqualified, the name would find this
        // member.
        return zorvel::startProgram(program, ShowMode::Normal);
    }
    bool startCleanupProcess(const std::filesystem::path& runDir) override {
        return zorvel::startCleanupProcess(runDir);
    }
};

} // namespace

ProgramStarter& systemProgramStarter() {
    static SystemProgramStarter starter;
    return starter;
}

} // namespace zorvel
