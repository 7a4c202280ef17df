#pragma once
// Fakes of the MP3 playback and the media control. Nothing sounds; each call is written to a shared
// CallLog, naming files by their file name (UTF-8):
//   "play ok.mp3", "stop"                                     MP3 playback
//   "media open a.mp3", "media play 1500", "media play",      the media control ("media play" alone:
//   "media stop", "media close"                               from the current position)
// The state follows the calls as the real device's would, without time: an MP3 plays until stopped or
// until finishPlaying(); a file opens unless it is named in m_refusedFiles.

#include "platform/fakes/call_log.h"
#include "platform/sound.h"

#include <set>
#include <string>

namespace zorvel {

class FakeSoundPlayer : public SoundPlayer {
  public:
    explicit FakeSoundPlayer(CallLog& log) : m_log(log) {}

    void playMp3(const std::filesystem::path& file) override;
    void stopMp3() override;
    bool mp3Playing() const override { return m_playing; }

    // The MP3 has played to its end.
    void finishPlaying() { m_playing = false; }
    // The file of the last play, empty before the first.
    const std::filesystem::path& lastFile() const { return m_lastFile; }

  private:
    CallLog& m_log;
    bool m_playing = false;
    std::filesystem::path m_lastFile;
};

class FakeMediaControl : public MediaControl {
  public:
    explicit FakeMediaControl(CallLog& log) : m_log(log) {}

    bool mediaOpen(const std::filesystem::path& file) override;
    bool mediaPlay(int fromMilliseconds = 0) override;
    bool mediaPlayFromCurrent() override;
    bool mediaStop() override;
    void mediaClose() override;
    bool mediaIsOpen() const override { return m_open; }
    bool mediaPlaying() const override { return m_playing; }

    // File names (UTF-8) that mediaOpen refuses, as undecodable files.
    std::set<std::string> m_refusedFiles;
    // The position of the last play from a position.
    int lastPosition() const { return m_position; }

  private:
    CallLog& m_log;
    bool m_open = false;
    bool m_playing = false;
    int m_position = 0;
};

} // namespace zorvel
