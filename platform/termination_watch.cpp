/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event-loop thread through one shared
 * self-pipe: the handler writes the signal number as a byte, and a socket notifier on the read end
 * drains the pipe and runs the callback.
 */
#include "platform/termination_watch.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zorvel {

namespace {

// Both ends non-blocking and close-on-exec: a started program inherits neither.
int g_pipe[2] = {-1, -1};

void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a request: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

bool watchTerminationSignals(QObject* context, std::function<void()> onSignal) {
    // The pipe is made only once; a later call reuses it and adds another notifier on the same
    // read end.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(onSignal)] {
        char bytes[64];
        bool requested = false;
        // Reads until the non-blocking pipe is empty, so a burst of signals runs the handler once.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0)
            requested = true;
        if (requested && handler) handler();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace zorvel
