#pragma once
// The failure log of common/ (common/failure_log.h) in Qt's logging: each area is a category of its own,
// "zorvel.db", "zorvel.unpack" and "zorvel.ini", and each line a warning. Whoever runs a program from a
// terminal sees them; QT_LOGGING_RULES can silence one ("zorvel.db.warning=false").

#include <QLoggingCategory>

namespace zorvel {

Q_DECLARE_LOGGING_CATEGORY(databaseLog)
Q_DECLARE_LOGGING_CATEGORY(unpackLog)
Q_DECLARE_LOGGING_CATEGORY(settingsLog)

// Installs the sink that writes the failure log into the categories above; a program calls it once, first.
void routeFailuresToQtLogging();

} // namespace zorvel
