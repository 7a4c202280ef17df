#pragma once

#include <filesystem>

namespace zorvel {

enum class ShowMode { Normal = 1, Hidden = 0 };

// Starts program with its path as the whole command line (argv of one, no shell), the starter's
// environment and current folder. Waits until the program reports that it is ready for input, at most
// 1000 ms, and never for it to end. False when it cannot be started.
bool startProgram(const std::filesystem::path& program, ShowMode mode = ShowMode::Normal);

// Called by a started program once its event loop runs: tells the starter it is ready for input.
// Does nothing in a program that was not started by startProgram.
void reportReadyForInput();

// The show mode the starter asked for (Normal when not started by startProgram).
ShowMode requestedShowMode();

} // namespace zorvel
