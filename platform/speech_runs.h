#pragma once
// How a Chinese voice reads a mixed text: the Latin-script runs go to an English voice, the rest to the
// Chinese voice, one after the other as one utterance.

#include "common/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvel {

struct SpeechRun {
    bool latin = false;    // true: letters and digits of Latin script; false: Chinese (and any other script)
    std::string_view text; // GBK, a slice of the text as given
    bool operator==(const SpeechRun&) const = default;
};

// Splits a GBK text into runs of Latin script and of Chinese, in text order, together covering every byte
// from the first letter on. Blanks and punctuation (half- or full-width) belong to the run they follow;
// those before the first letter belong to the first run. A run of digits without a Latin letter is read in
// Chinese when Chinese stands beside it ("我有2个" stays one Chinese run). A text without letters or digits
// of any script gives no run. The runs point into gbk, which must outlive them.
std::vector<SpeechRun> splitSpeechRuns(std::string_view gbk);

// The UTF-8 text as an English voice should get it: typographic quotes, dashes, full-width letters, digits
// and punctuation become their ASCII forms, and any other character outside ASCII becomes a blank.
std::string plainEnglishText(std::string_view utf8);
// Whether plainEnglishText leaves the text as it is: ASCII without NUL bytes.
bool isPlainEnglish(std::string_view utf8);

} // namespace zorvel
