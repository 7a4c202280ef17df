#pragma once
// Failures that the programs do not show to the user (a statement the database refused, an unpack that
// stopped, a setting that could not be written) each leave one line here, with the reason, for whoever
// runs a program from a terminal. common/ knows no Qt: each program installs a sink that routes the lines
// into Qt's logging categories (platform/failure_log_qt.h). Without a sink the lines go nowhere.

#include <string_view>

namespace zorvel {

// Where a line comes from; the sink gives each area a logging category of its own.
enum class FailureArea { Database = 0, Unpack = 1, Settings = 2 };

// line: UTF-8, one line (line breaks inside it come as blanks). Called on the thread that failed.
using FailureSink = void (*)(FailureArea area, std::string_view line);

// Installs sink (null: the lines go nowhere) and gives back the sink it replaces.
FailureSink setFailureSink(FailureSink sink);

void logFailure(FailureArea area, std::string_view line);

} // namespace zorvel
