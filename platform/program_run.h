#pragma once
// The start and end that both programs share around their own windows and program-wide variables.

#include <functional>

namespace zorvel {

// Routes the failure log to Qt's logging, prepares the GUI runtime, makes the run directory the current
// folder and has a request to end close the open windows without a question (their closing steps run,
// then the loop ends as usual); then runs body and returns what it returns. body makes the program's
// variables, opens its windows, runs runMessageLoop and frees the variables.
int runProgram(int& argc, char** argv, const std::function<int()>& body);

// Runs the message loop until the last window is gone or the loop is ended from outside; readiness for
// input is reported to a starter once it runs. Windows still open afterwards are deleted, before the
// variables they use. Returns the loop's exit code.
int runMessageLoop();

} // namespace zorvel
