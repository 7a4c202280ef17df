#include "platform/speech.h"
#include "platform/speech_engine.h"

#include <cmath>
#include <cstdlib>

namespace zorvel {

bool isChineseVoiceName(std::string_view name) {
    // Only single-byte characters are lower-cased: a GBK trail byte may look like an ASCII letter.
    Text lower;
    lower.reserve(name.size());
    for (std::size_t k = 0; k < name.size(); ++k) {
        const auto byte = static_cast<unsigned char>(name[k]);
        if (byte >= 0x81 && k + 1 < name.size()) {
            lower += name[k];
            lower += name[++k];
        } else {
            lower += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : name[k];
        }
    }
    // findText steps over double-byte characters whole, so neither needle matches inside one.
    static const Text chineseGbk = utf8ToGbk("中文");
    return findText(lower, "chinese") > 0 || findText(lower, chineseGbk) > 0;
}

int firstChineseVoice(const std::vector<Text>& gbkNames) {
    for (std::size_t i = 0; i < gbkNames.size(); ++i)
        if (isChineseVoiceName(gbkNames[i])) return static_cast<int>(i);
    return -1;
}

bool voiceAvailable(const SpeechVoice* voice) {
    return voice != nullptr;
}

int rateToWordsPerMinute(int rate) {
    constexpr double kNormal = 175;
    const double end = rate >= 0 ? 450 : 80;
    return static_cast<int>(std::lround(kNormal * std::pow(end / kNormal, std::abs(rate) / 10.0)));
}

} // namespace zorvel
