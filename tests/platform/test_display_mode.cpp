// The fake display layer that the player's full-screen tests read their changes from.
#include "platform/fakes/display_mode_fake.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zorvel;

TEST(FakeDisplayMode, changes_areRecordedInOrderAndRefusedOnesLeaveTheSize) {
    // Starts at 1280x1024, the size the display reports before any change.
    FakeDisplayMode display({1280, 1024});
    display.setTargetWindow(42);
    EXPECT_TRUE(display.change({1024, 768, 32, 75}));
    EXPECT_EQ(display.currentSize().width, 1024);
    display.m_refuse = true;
    // With m_refuse set, the change fails and the size stays at 1024.
    EXPECT_FALSE(display.change({1280, 1024, 32, 75}));
    EXPECT_EQ(display.currentSize().width, 1024);

    // The refused change is recorded anyway, after the accepted one.
    EXPECT_EQ(display.m_changes, (std::vector<DisplaySettings>{{1024, 768, 32, 75}, {1280, 1024, 32, 75}}));
    EXPECT_EQ(display.m_targetWindows, std::vector<unsigned long>{42});
    std::ostringstream text;
    text << display.m_changes.front();
    // Settings print as width x height x depth @ refresh rate.
    EXPECT_EQ(text.str(), "1024x768x32@75");
}
