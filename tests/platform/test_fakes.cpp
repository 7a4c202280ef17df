// The virtual-time waits that handler tests run on: input scheduled during a wait with events runs
// nested at its own time; input that falls into a blocking wait waits for the next point where events
// are handled.

#include "platform/fakes/call_log.h"
#include "platform/fakes/waits_fake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zorvel;

namespace {

class VirtualWaits : public ::testing::Test {
  protected:
    // Schedules input that records its name and the virtual time at which it ran.
    void input(std::uint64_t at, const char* name) {
        m_waits.at(
            at, [this, name] { m_ran.push_back(std::string(name) + "@" + std::to_string(m_waits.now())); });
    }

    CallLog m_log;
    FakeWaits m_waits{&m_log, 1000};
    std::vector<std::string> m_ran;
};

TEST_F(VirtualWaits, waitWithEvents_runsDueInputAtItsTime_laterInputStaysAhead) {
    input(1300, "a");
    input(1300, "b");
    input(1900, "c");
    input(2500, "d");
    m_waits.waitProcessingEvents(1000);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"a@1300", "b@1300", "c@1900"}));
    EXPECT_EQ(m_waits.now(), 2000u);
    EXPECT_EQ(m_waits.millisecondTick(), 2000u);
    EXPECT_EQ(m_waits.pendingInput(), 1u);
    EXPECT_EQ(m_log.take(), std::vector<std::string>{"wait 1000"});
}

TEST_F(VirtualWaits, blockingSleep_holdsInputBackUntilEventsAreHandledAgain) {
    input(1500, "click during the sleep");
    m_waits.blockingSleep(2000);
    EXPECT_TRUE(m_ran.empty());
    EXPECT_EQ(m_waits.now(), 3000u);
    m_waits.deliverQueuedInput();
    EXPECT_EQ(m_ran, std::vector<std::string>{"click during the sleep@3000"});

    // Held back by a sleep, delivered by the next wait with events, before what falls due in it.
    input(3100, "first");
    input(3700, "second");
    m_waits.blockingSleep(400);
    m_waits.waitProcessingEvents(600);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"click during the sleep@3000", "first@3400", "second@3700"}));
    EXPECT_EQ(m_log.take(), (std::vector<std::string>{"sleep 2000", "sleep 400", "wait 600"}));
}

TEST_F(VirtualWaits, inputThatWaitsAgain_runsNestedAndTheOuterWaitGoesOnToItsEnd) {
    m_waits.at(1100, [this] {
        m_ran.push_back("outer@" + std::to_string(m_waits.now()));
        m_waits.waitProcessingEvents(500); // a handler run inside the wait, waiting in turn
        m_ran.push_back("outer done@" + std::to_string(m_waits.now()));
    });
    input(1400, "inner");
    m_waits.waitProcessingEvents(400);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"outer@1100", "inner@1400", "outer done@1600"}));
    EXPECT_EQ(m_waits.now(), 1600u);
}

} // namespace
