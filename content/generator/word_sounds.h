#pragma once
// The word tab's recordings (sound/单词/<unit>.mp3): a unit's region sentences spoken by espeak-ng one
// after another, with a pause between them, and the place of every sentence in the recording.

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel::content {

// Where a sentence is heard in the decoded MP3, in hundredths of a second; start < end.
struct SpokenSpan {
    int start = 0;
    int end = 0;
};

struct UnitRecording {
    std::vector<std::uint8_t> mp3;
    std::vector<SpokenSpan> spans; // one per sentence, in the order given, increasing, apart
};

struct WordRecordings {
    std::vector<UnitRecording> units; // one per entry of the input
    std::string error;                // empty on success
};

// sentences[u] holds the English (UTF-8) of one unit in the order it is stored. Every espeak-ng call is
// made on the calling thread (espeak keeps global state: run one of these at a time in a process); the
// units are encoded in parallel. The result depends on the texts only.
WordRecordings recordUnits(const std::vector<std::vector<std::string>>& sentences);

// "[mm:ss.xx]": the minutes in bytes 2 and 3, the seconds with two decimals in bytes 5 to 9.
std::string timeText(int hundredths);

} // namespace zorvel::content
