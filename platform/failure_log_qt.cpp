/*
 * Routes the common failure log into Qt logging. The installed sink picks the category for each
 * failure's area and writes the line there as an unquoted warning, decoded from UTF-8.
 */
#include "platform/failure_log_qt.h"

#include "common/failure_log.h"

#include <QString>

namespace zorvel {

Q_LOGGING_CATEGORY(databaseLog, "zorvel.db")
Q_LOGGING_CATEGORY(unpackLog, "zorvel.unpack")
Q_LOGGING_CATEGORY(settingsLog, "zorvel.ini")

namespace {

// Settings, and any area value the switch does not name, fall through to the settings category.
const QLoggingCategory& categoryOf(FailureArea area) {
    switch (area) {
    case FailureArea::Database:
        return databaseLog();
    case FailureArea::Unpack:
        return unpackLog();
    case FailureArea::Settings:
        break;
    }
    return settingsLog();
}

void writeToQtLogging(FailureArea area, std::string_view line) {
    qCWarning(categoryOf(area)).noquote()
        << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace

void routeFailuresToQtLogging() {
    setFailureSink(writeToQtLogging);
}

} // namespace zorvel
