/*
 * Holds the process-wide lookup-failure policy in an atomic, with its default chosen by NDEBUG.
 * reportLookupFailure builds one "form.control: reason" message. Under Abort it prints that
 * message and ends the process. Otherwise it prints each distinct message once.
 */
#include "platform/control_lookup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace zorvel {

namespace {

#ifdef NDEBUG
constexpr LookupFailurePolicy kDefaultPolicy = LookupFailurePolicy::LogOnce;
#else
constexpr LookupFailurePolicy kDefaultPolicy = LookupFailurePolicy::Abort;
#endif

// Atomic, so the setter and reportLookupFailure may run on different threads without a lock.
std::atomic<LookupFailurePolicy> g_policy{kDefaultPolicy};

} // namespace

void setLookupFailurePolicy(LookupFailurePolicy policy) {
    g_policy = policy;
}

LookupFailurePolicy lookupFailurePolicy() {
    return g_policy;
}

void reportLookupFailure(std::string_view formName, std::string_view controlName, std::string_view reason) {
    const std::string message = "control lookup failed: " + std::string(formName) + "." +
                                std::string(controlName) + ": " + std::string(reason);
    // stderr is flushed before abort so the name is written out before the process stops.
    if (g_policy == LookupFailurePolicy::Abort) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        std::abort();
    }
    // The set is keyed by the whole message, so the same control reported with a different reason
    // is logged again. The mutex serialises concurrent reports.
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace zorvel
