#pragma once
// A DisplayMode for tests: records every change asked for and follows the accepted ones in its size.
// Given a CallLog, it also writes each change there: "display 1024x768x32@75".

#include "platform/display_mode.h"
#include "platform/fakes/call_log.h"

#include <vector>

namespace zorvel {

class FakeDisplayMode : public DisplayMode {
  public:
    explicit FakeDisplayMode(ScreenSize startSize = {1280, 1024}) : m_size(startSize) {}

    void setTargetWindow(unsigned long nativeWindowId) override { m_targetWindows.push_back(nativeWindowId); }
    // Records the change; accepted (and the size followed) unless m_refuse is set.
    bool change(const DisplaySettings& settings) override;
    ScreenSize currentSize() override { return m_size; }

    // Every change asked for, in order, refused or not.
    std::vector<DisplaySettings> m_changes;
    std::vector<unsigned long> m_targetWindows;
    bool m_refuse = false;
    CallLog* m_log = nullptr; // not owned; null writes nowhere

  private:
    ScreenSize m_size;
};

} // namespace zorvel
