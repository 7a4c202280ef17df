#pragma once
// What happens when code asks a form for a control that is not there, or not of the kind it expects.
// A debug or test build stops at once with the name, so that a wrong name can never leave a button
// quietly dead; a release build writes the name to the log once and the operation does nothing.

#include <string_view>

namespace zorvel {

enum class LookupFailurePolicy { LogOnce = 1, Abort = 2 };

// The default is Abort in builds without NDEBUG and LogOnce otherwise; the tests switch to Abort.
void setLookupFailurePolicy(LookupFailurePolicy policy);
LookupFailurePolicy lookupFailurePolicy();

// Applies the policy. reason says what was wrong ("no such control", "not a QPushButton").
void reportLookupFailure(std::string_view formName, std::string_view controlName, std::string_view reason);

} // namespace zorvel
