// The failure log of common/ in Qt's logging: one category per area, each line a warning.

#include "common/failure_log.h"
#include "platform/failure_log_qt.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorvel;

namespace {

struct LoggedMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<LoggedMessage>& logged() {
    // A function-local static, so the plain-function handler collect can reach it without capture.
    static std::vector<LoggedMessage> messages;
    return messages;
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A message without a category is kept with an empty category.
    logged().push_back({type, context.category ? context.category : "", text});
}

TEST(FailureLogQt, eachArea_isAWarningOfItsOwnCategory) {
    logged().clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(collect);
    routeFailuresToQtLogging();
    logFailure(FailureArea::Database, "statement failed: no such table: 没有的表: SELECT 1");
    logFailure(FailureArea::Unpack, "unpacking stopped");
    logFailure(FailureArea::Settings, "cannot write\nk");
    // With the sink removed, the next failure reaches no Qt category, so exactly three messages
    // are expected.
    setFailureSink(nullptr);
    logFailure(FailureArea::Database, "after the sink is gone");
    // Puts back the earlier handler, so later tests log as before.
    qInstallMessageHandler(previousHandler);

    const std::vector<LoggedMessage> messages = logged();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].category, "zorvel.db");
    EXPECT_EQ(messages[1].category, "zorvel.unpack");
    EXPECT_EQ(messages[2].category, "zorvel.ini");
    for (const LoggedMessage& message : messages)
        EXPECT_EQ(message.type, QtWarningMsg) << message.category;
    EXPECT_EQ(messages[0].text, QString::fromUtf8("statement failed: no such table: 没有的表: SELECT 1"));
    // The newline in "cannot write\nk" became a space.
    EXPECT_EQ(messages[2].text, QStringLiteral("cannot write k")); // one line
}

} // namespace
