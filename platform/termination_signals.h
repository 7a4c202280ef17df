#pragma once
// Requests from outside to end the program (SIGTERM, SIGINT, SIGHUP), handed to the window thread so
// that the program closes its windows the ordinary way and its closing steps run.

#include <functional>

class QObject;

namespace zorvel {

// Call once on the window thread, before the audio device is opened: it also tells SDL to install no
// signal handlers of its own (SDL's only queue a quit event that nothing here reads, so the program
// would ignore the request). From then on each of the three signals runs onSignal on the window thread,
// from the event loop; the signal handler itself only writes a byte to a pipe. onSignal lives as long as
// context. False when the pipe or the handlers cannot be set up (the signals then keep their defaults).
bool handleTerminationSignals(QObject* context, std::function<void()> onSignal);

} // namespace zorvel
