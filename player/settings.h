#pragma once
// Fixed settings of the player alone; what it shares with the authoring tool is in common/settings.h.

namespace zorvel {

// The voice-download page opened by 下载语音库: the espeak-ng releases, whose packages carry the
// engine's voices (UTF-8 address).
inline constexpr const char* kVoiceDownloadAddress = "https://github.com/espeak-ng/espeak-ng/releases";

// The question of 单词听写 about a separate word-practice program, and the page opened on Yes: Anki, a
// free flash-card program whose decks train words by listening and writing (UTF-8; the box takes GBK).
inline constexpr const char* kDictationQuestionText =
    "想要更多的单词听写练习吗？可以试试免费的单词卡片软件 Anki。现在打开它的网页吗？";
inline constexpr const char* kDictationQuestionTitle = "单词听写";
inline constexpr const char* kDictationPageAddress = "https://apps.ankiweb.net/";

// Form pictures of the player (Qt resources linked into the program).
inline constexpr const char* kSplashPicture = ":/forms/splash.gif";

// The shape of PlayerWindow, relative to the current folder (the run directory).
inline constexpr const char* kPlayerWindowShape = "gif/背景.gif";

} // namespace zorvel
