#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace zorvel {

namespace {
ScreenSizeProvider& installedProvider() {
    static ScreenSizeProvider provider;
    return provider;
}
} // namespace

ScreenSize screenSize() {
    if (const auto& provider = installedProvider()) return provider();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

ScreenSizeProvider setScreenSizeProvider(ScreenSizeProvider provider) {
    return std::exchange(installedProvider(), std::move(provider));
}

ScopedFakeScreenSize::ScopedFakeScreenSize(ScreenSize size) : m_size(std::make_shared<ScreenSize>(size)) {
    auto shared = m_size;
    m_previous = setScreenSizeProvider([shared] { return *shared; });
}

ScopedFakeScreenSize::~ScopedFakeScreenSize() {
    setScreenSizeProvider(std::move(m_previous));
}

} // namespace zorvel
