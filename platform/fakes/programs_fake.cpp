/*
 * Records each start request in the shared CallLog and in its own list, and reports failure for
 * every request while m_refuse is set.
 */
#include "platform/fakes/programs_fake.h"

namespace zorvel {

bool FakeProgramStarter::startProgram(const std::filesystem::path& program) {
    m_log.add("start " + program.filename().string());
    m_programs.push_back(program);
    return !m_refuse;
}

bool FakeProgramStarter::startCleanupProcess(const std::filesystem::path& runDir) {
    m_log.add("start clean-up");
    m_cleanedRunDirs.push_back(runDir);
    return !m_refuse;
}

} // namespace zorvel
