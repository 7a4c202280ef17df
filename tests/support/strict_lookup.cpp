// Linked into every test binary: a control that code asks for by a wrong name stops the test at once
// with the name, whatever the build type.
#include "platform/control_lookup.h"

namespace {
const bool g_strict = [] {
    zorvel::setLookupFailurePolicy(zorvel::LookupFailurePolicy::Abort);
    return true;
}();
} // namespace
