/*
 * Records each requested display change and logs it when a CallLog is set, but follows the size
 * only for accepted changes.
 */
#include "platform/fakes/display_mode_fake.h"

#include <sstream>

namespace zorvel {

bool FakeDisplayMode::change(const DisplaySettings& settings) {
    m_changes.push_back(settings);
    if (m_log) {
        std::ostringstream call;
        call << "display " << settings;
        m_log->add(call.str());
    }
    if (m_refuse) return false;
    m_size = {settings.width, settings.height};
    return true;
}

} // namespace zorvel
