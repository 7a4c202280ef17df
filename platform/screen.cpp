/*
 * Gives the installed provider's size when a provider is set, else the current size of Qt's
 * primary screen.
 */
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
    // An empty std::function tests false, so the real screen is used until a provider is
    // installed.
    if (const auto& provider = installedProvider()) return provider();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

ScreenSizeProvider setScreenSizeProvider(ScreenSizeProvider provider) {
    // Returns the previous provider, so a test can put it back.
    return std::exchange(installedProvider(), std::move(provider));
}

} // namespace zorvel
