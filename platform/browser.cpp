#include "platform/browser.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

namespace zorvel {

namespace {
UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}
} // namespace

bool openUrl(const std::string& url) {
    if (const auto& opener = installedOpener()) return opener(url);
    if (url.empty()) return false;
    // The address is one argv entry of xdg-open: nothing in it is ever seen by a shell.
    return QProcess::startDetached(
        QStringLiteral("xdg-open"),
        QStringList{QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))});
}

UrlOpener setUrlOpener(UrlOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}

} // namespace zorvel
