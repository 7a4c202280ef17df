#pragma once
// Starting the other programs of the product: the authoring tool at a hand-over and the hidden clean-up
// of the page folder when the player closes. Handlers reach them through a ProgramStarter, so that tests
// see what would be started without starting it.

#include <filesystem>

namespace zorvel {

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // program with its path as the whole command line and a normal window; waits at most 1000 ms for
    // it to become ready for input and never for it to end. False when it cannot be started.
    virtual bool startProgram(const std::filesystem::path& program) = 0;
    // The clean-up of runDir's page folder, detached: it goes on after the caller has ended. False when
    // it cannot be started.
    virtual bool startCleanupProcess(const std::filesystem::path& runDir) = 0;
};

// The real starter: startProgram of common/process.h and startCleanupProcess of common/page_folder.h.
// One object for the whole program.
ProgramStarter& systemProgramStarter();

} // namespace zorvel
