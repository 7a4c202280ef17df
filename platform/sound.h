#pragma once
// The two sound services that handlers drive: MP3 playback and the media control 媒体播放_单词测试.
// AudioOutput is the real one of both; tests give handlers fakes that record the calls. Both belong to
// the window thread. Paths are file-system paths (UTF-8 on Linux), made from content paths by the caller.

#include <filesystem>

namespace zorvel {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Plays an MP3 file once and returns at once; the MP3 still playing stops first, whether or not the
    // new file plays. A missing or unreadable file plays nothing and reports nothing.
    virtual void playMp3(const std::filesystem::path& file) = 0;
    virtual void stopMp3() = 0;
    virtual bool mp3Playing() const = 0;
};

class MediaControl {
  public:
    virtual ~MediaControl() = default;
    // Opens a file, closing the one open before; false when it cannot be decoded. Every other operation
    // does nothing (and gives false) while nothing is open.
    virtual bool mediaOpen(const std::filesystem::path& file) = 0;
    // Plays from the position given in milliseconds (past the end: plays nothing, succeeds).
    virtual bool mediaPlay(int fromMilliseconds = 0) = 0;
    // Goes on from the current position: the beginning after an open or a stop, nothing once played out.
    virtual bool mediaPlayFromCurrent() = 0;
    // Stops and rewinds.
    virtual bool mediaStop() = 0;
    virtual void mediaClose() = 0;
    virtual bool mediaIsOpen() const = 0;
    virtual bool mediaPlaying() const = 0;
};

} // namespace zorvel
