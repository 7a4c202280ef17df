/*
 * Installs a provider that reads a shared size, so set() changes what it returns, and puts the
 * previous provider back on destruction.
 */
#include "platform/fakes/screen_fake.h"

#include <utility>

namespace zorvel {

ScopedFakeScreenSize::ScopedFakeScreenSize(ScreenSize size) : m_size(std::make_shared<ScreenSize>(size)) {
    auto shared = m_size;
    m_previous = setScreenSizeProvider([shared] { return *shared; });
}

ScopedFakeScreenSize::~ScopedFakeScreenSize() {
    setScreenSizeProvider(std::move(m_previous));
}

} // namespace zorvel
