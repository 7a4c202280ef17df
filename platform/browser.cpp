#include "platform/browser.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace zorvel {

namespace {
UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}
} // namespace

namespace {
// Only web addresses go to the opener: xdg-open hands a path or another scheme (file:, a .desktop file)
// to whatever handles it, and an address beginning with '-' would be read as one of its options.
bool isWebAddress(const std::string& url) {
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())));
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}
} // namespace

bool openUrl(const std::string& url) {
    if (!isWebAddress(url)) return false;
    if (const auto& opener = installedOpener()) return opener(url);
    // The address is one argv entry of xdg-open: nothing in it is ever seen by a shell.
    return QProcess::startDetached(
        QStringLiteral("xdg-open"),
        QStringList{QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))});
}

UrlOpener setUrlOpener(UrlOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}

} // namespace zorvel
