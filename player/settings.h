#pragma once
// Fixed settings of the player.

namespace zorvel {

// The voice-download page opened by 下载语音库: the espeak-ng releases, whose packages carry the
// engine's voices (UTF-8 address).
inline constexpr const char* kVoiceDownloadAddress = "https://github.com/espeak-ng/espeak-ng/releases";

// Form pictures of the player (Qt resources linked into the program).
inline constexpr const char* kSplashPicture = ":/forms/splash.gif";
inline constexpr const char* kBalloonIcon = ":/forms/balloon_icon.png";

// The shape of PlayerWindow, relative to the current folder (the run directory).
inline constexpr const char* kPlayerWindowShape = "gif/背景.gif";

} // namespace zorvel
