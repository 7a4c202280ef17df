#pragma once
// The player's entry routine, apart from main as the tool's is.

namespace zorvel {

// runProgram with the player's variables and windows: the splash (which starts unpacking the archive the
// program carries) and then PlayerWindow; at the end the clean-up of book_pic when the loop was ended
// during the splash, then the program-wide variables go. Returns the loop's exit code.
int playerEntry(int& argc, char** argv);

} // namespace zorvel
