/*
 * Fakes MP3 playback and media control by logging each call by file name and keeping only open,
 * playing and position state, with no timing.
 */
#include "platform/fakes/sound_fake.h"

namespace zorvel {

namespace {
std::string fileName(const std::filesystem::path& file) {
    return file.filename().string();
}
} // namespace

void FakeSoundPlayer::playMp3(const std::filesystem::path& file) {
    m_log.add("play " + fileName(file));
    m_lastFile = file;
    m_playing = true;
}

void FakeSoundPlayer::stopMp3() {
    m_log.add("stop");
    m_playing = false;
}

bool FakeMediaControl::mediaOpen(const std::filesystem::path& file) {
    m_log.add("media open " + fileName(file));
    m_playing = false;
    // Opening always clears playing. A refused name leaves the control closed, so later play and
    // stop calls are logged but return false.
    m_open = !m_refusedFiles.contains(fileName(file));
    return m_open;
}

bool FakeMediaControl::mediaPlay(int fromMilliseconds) {
    m_log.add("media play " + std::to_string(fromMilliseconds));
    if (!m_open) return false;
    m_position = fromMilliseconds;
    m_playing = true;
    return true;
}

// m_position is left as it is, so lastPosition() still shows the last position played from, or 0
// after a stop.
bool FakeMediaControl::mediaPlayFromCurrent() {
    m_log.add("media play");
    if (!m_open) return false;
    m_playing = true;
    return true;
}

bool FakeMediaControl::mediaStop() {
    m_log.add("media stop");
    if (!m_open) return false;
    m_playing = false;
    m_position = 0;
    return true;
}

void FakeMediaControl::mediaClose() {
    m_log.add("media close");
    m_open = false;
    m_playing = false;
}

} // namespace zorvel
