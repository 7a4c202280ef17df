/*
 * Tells SDL to install no signal handlers of its own, then sets up the pipe-based termination
 * watch.
 */
#include "platform/termination_signals.h"

#include "platform/termination_watch.h"

#include <SDL.h>

#include <utility>

namespace zorvel {

bool handleTerminationSignals(QObject* context, std::function<void()> onSignal) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return watchTerminationSignals(context, std::move(onSignal));
}

} // namespace zorvel
