#pragma once
// The processes of an outside player that the Flash-playing library started in a session of its own
// (so the session's id is the started process's id). A window is the player's when the process that made
// it is one of them: the started process or one of its descendants, or any process of that session, so
// that a launcher which forks and exits leaves its window to a child that the library still knows.
// A process that started a session of its own after leaving the started one is not the player's.

#include <sys/types.h>

#include <vector>

namespace zorvel::flash {

class StartedPlayer {
  public:
    explicit StartedPlayer(pid_t started) : m_started(started) {}

    pid_t started() const { return m_started; }
    // True for the started process, its descendants and the processes of its session.
    bool owns(pid_t process) const;
    // True while the started process or any process of its session lives: only then can a window of
    // the player still come.
    bool mayStillShowAWindow() const;

  private:
    pid_t m_started;
};

// The processes of a session, read from /proc (zombies included: they have not gone yet).
std::vector<pid_t> sessionProcesses(pid_t session);

} // namespace zorvel::flash
