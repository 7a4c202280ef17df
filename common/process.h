#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zorvel {

enum class ShowMode { Normal = 1, Hidden = 0 };

// Starts program with its path as the whole command line (argv of one, no shell), the starter's
// environment and current folder. Waits until the program reports that it is ready for input or ends,
// at most 1000 ms, and never for it to end. False when it cannot be started (missing, not an executable
// file, spawn failure), after no wait. Ended programs are reaped by a small thread per program.
// The program finds ZORVEL_SHOW_MODE=hidden|normal and ZORVEL_READY_FD, the write end of a pipe that the
// starter watches; only that descriptor of the starter is handed on (ours are all close-on-exec).
bool startProgram(const std::filesystem::path& program, ShowMode mode = ShowMode::Normal);

// A regular file that this process may execute.
bool isExecutableFile(const std::filesystem::path& file);

// Starts program with argv = {program, arguments...} (no shell) in a session of its own, with standard input
// and output on /dev/null and no other descriptor of the starter, and returns at once: the starter never
// waits for it, and it goes on after the starter and the starter's process group have ended. The process id,
// or -1 when it cannot be started. Reaped like the programs of startProgram while the starter runs.
pid_t startDetachedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Called by a started program once its event loop runs: closes the readiness descriptor (once) and drops
// its variable so that programs started later do not inherit it. Does nothing in a program that was not
// started by startProgram.
void reportReadyForInput();

// The show mode the starter asked for (Normal when not started by startProgram).
ShowMode requestedShowMode();

} // namespace zorvel
