#pragma once
// The tool's entry routine, apart from main so that the benchmarks can start the tool on other archives.

#include <span>

namespace zorvel {

// runProgram with the tool's variables and its window: opens AuthoringWindow (whose created event unpacks
// pageArchive), gives back the memory the unpack made resident (releaseMappedArchive: pageArchive lies in a
// read-only mapping of a file, as the archive the program carries does), runs the message loop, then
// freeToolGlobals. Returns 0.
int toolEntry(int& argc, char** argv, std::span<const unsigned char> pageArchive);

} // namespace zorvel
