#pragma once
// Requests from outside to end a Qt program (SIGTERM, SIGINT, SIGHUP), handed to its window thread so
// that it closes its windows the ordinary way. Needs only Qt Core: the SWF player links it on its own.

#include <functional>

class QObject;

namespace zorvel {

// Call once on the window thread. From then on each of the three signals runs onSignal on the window
// thread, from the event loop; the signal handler itself only writes a byte to a pipe. onSignal lives as
// long as context. False when the pipe or the handlers cannot be set up (the signals then keep their
// defaults).
bool watchTerminationSignals(QObject* context, std::function<void()> onSignal);

} // namespace zorvel
