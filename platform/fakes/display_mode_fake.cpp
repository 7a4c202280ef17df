#include "platform/fakes/display_mode_fake.h"

namespace zorvel {

bool FakeDisplayMode::change(const DisplaySettings& settings) {
    m_changes.push_back(settings);
    if (m_refuse) return false;
    m_size = {settings.width, settings.height};
    return true;
}

} // namespace zorvel
