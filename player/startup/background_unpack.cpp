/*
 * Runs at most one work function on its own thread, which join or the destructor waits for.
 */
#include "player/startup/background_unpack.h"

namespace zorvel {

BackgroundUnpack::~BackgroundUnpack() {
    join();
}

bool BackgroundUnpack::start(std::function<void()> work) {
    if (m_started || !work) return false;
    m_started = true;
    m_thread = std::thread(std::move(work));
    return true;
}

void BackgroundUnpack::join() {
    if (m_thread.joinable()) m_thread.join();
}

} // namespace zorvel
