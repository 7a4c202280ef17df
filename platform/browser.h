#pragma once
// Opening a web address with the desktop's default browser.

#include <functional>
#include <string>

namespace zorvel {

// Starts `xdg-open <url>` with the address as one argument (no shell) and does not wait.
// False when the opener could not be started, and, with nothing started, for anything but an http or
// https address with a host. url is UTF-8.
bool openUrl(const std::string& url);

using UrlOpener = std::function<bool(const std::string& url)>;
// Tests replace the opener; an empty one restores xdg-open. Returns the opener that was installed.
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace zorvel
