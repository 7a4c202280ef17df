// Which processes belong to an outside player that the Flash-playing library started in a session of its
// own, and whether any of them still lives. Real processes, forked by the test: the started one, a child
// that stays in its session and a child that starts a session of its own. The test process takes in the
// orphans (a subreaper), so that it can reap them and nothing is left behind.

#include "platform/playswf/player_processes.h"

#include "tests/platform/poll_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using zorvel::flash::StartedPlayer;
using zorvel::testing::waitFor;

namespace {

// started (a session leader) with its two children; started ends once told to, the children stay until
// they are killed.
class PlayerTree {
  public:
    PlayerTree() {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        int pids[2] = {-1, -1};
        int go[2] = {-1, -1};
        int settled[2] = {-1, -1};
        if (::pipe(pids) != 0 || ::pipe(go) != 0 || ::pipe(settled) != 0) return;
        m_started = ::fork();
        if (m_started == 0) {
            // Only the test holds the write end: closing it tells started to end.
            ::close(go[1]);
            ::close(pids[0]);
            ::setsid();
            pid_t children[2] = {::fork(), -1};
            if (children[0] == 0) {
                ::pause();
                ::_exit(0);
            }
            children[1] = ::fork();
            if (children[1] == 0) {
                ::setsid();
                // The pids go to the test only once this child has its own session; on a loaded machine
                // it could otherwise still be in started's session when the test looks.
                [[maybe_unused]] const ssize_t done = ::write(settled[1], "s", 1);
                ::pause();
                ::_exit(0);
            }
            char settledByte = 0;
            [[maybe_unused]] const ssize_t waited = ::read(settled[0], &settledByte, 1);
            [[maybe_unused]] const ssize_t sent = ::write(pids[1], children, sizeof children);
            char byte = 0;
            [[maybe_unused]] const ssize_t told = ::read(go[0], &byte, 1);
            ::_exit(0);
        }
        ::close(pids[1]);
        ::close(go[0]);
        ::close(settled[0]);
        ::close(settled[1]);
        m_go = go[1];
        pid_t children[2] = {-1, -1};
        if (::read(pids[0], children, sizeof children) == sizeof children) {
            m_sameSession = children[0];
            m_ownSession = children[1];
        }
        ::close(pids[0]);
    }
    ~PlayerTree() {
        end(m_sameSession);
        end(m_ownSession);
        endStarted();
        if (m_go >= 0) ::close(m_go);
    }
    PlayerTree(const PlayerTree&) = delete;
    PlayerTree& operator=(const PlayerTree&) = delete;

    bool ok() const { return m_started > 0 && m_sameSession > 0 && m_ownSession > 0; }

    void endStarted() {
        if (m_go >= 0) ::close(m_go);
        m_go = -1;
        reap(m_started);
    }
    void end(pid_t& pid) {
        if (pid > 0) ::kill(pid, SIGKILL);
        reap(pid);
    }

    pid_t m_started = -1;
    pid_t m_sameSession = -1;
    pid_t m_ownSession = -1;

  private:
    // The orphaned children come to this process, the subreaper, once started has ended.
    static void reap(pid_t& pid) {
        if (pid <= 0) return;
        waitFor([pid] { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        pid = -1;
    }

    int m_go = -1;
};

} // namespace

TEST(FlashPlayerProcesses, startedDescendantsAndItsSessionAreThePlayers_aSessionOfItsOwnIsNot) {
    PlayerTree tree;
    ASSERT_TRUE(tree.ok());
    const StartedPlayer player(tree.m_started);

    // While the started process lives, both children descend from it.
    EXPECT_TRUE(player.owns(tree.m_started));
    EXPECT_TRUE(player.owns(tree.m_sameSession));
    EXPECT_TRUE(player.owns(tree.m_ownSession));
    EXPECT_FALSE(player.owns(::getpid()));
    EXPECT_FALSE(player.owns(0));
    EXPECT_FALSE(player.owns(-1));
    EXPECT_TRUE(player.mayStillShowAWindow());

    // A launcher that has ended leaves the child of its session; the one in a session of its own is not
    // the player's.
    const pid_t sameSession = tree.m_sameSession;
    const pid_t ownSession = tree.m_ownSession;
    tree.endStarted();
    EXPECT_TRUE(player.owns(sameSession));
    EXPECT_FALSE(player.owns(ownSession));
    EXPECT_TRUE(player.mayStillShowAWindow());

    // Once nothing of the session lives, no window of the player can come.
    tree.end(tree.m_sameSession);
    EXPECT_FALSE(player.mayStillShowAWindow());
    EXPECT_FALSE(player.owns(ownSession));
}
