#pragma once
// The player's text-to-speech voice in place of SAPI 5 SpVoice. Every operation runs on the caller's
// thread and returns at once (voiceNames waits for the engine's thread to list the voices, a few
// milliseconds, even while a long text is spoken); synthesis runs on the engine's own thread, a short lead
// ahead of the audio device, so memory stays bounded whatever the length of the text. Rate and volume
// changes apply from the next utterance on.

#include "common/text.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zorvel {

class PcmSink;

class SpeechVoice {
  public:
    virtual ~SpeechVoice() = default;

    // Descriptions of the installed voices in the engine's order, GBK; listed afresh on every call.
    virtual std::vector<Text> voiceNames() const = 0;
    // The first voice whose name equals name byte for byte; false (and no change) when none does.
    virtual bool selectVoice(std::string_view name) = 0;
    virtual Text currentVoice() const = 0;
    // -10..10, 0 being the voice's normal rate; values outside are refused.
    virtual bool setRate(int rate) = 0;
    virtual int rate() const = 0;
    // 0..100; values outside are refused.
    virtual bool setVolume(int volume) = 0;
    virtual int volume() const = 0;
    // Speaks asynchronously; a text given while speaking is queued behind it.
    virtual bool speak(std::string_view text) = 0;
    // Purges what is spoken and queued, at once.
    virtual bool stop() = 0;
    virtual bool isSpeaking() const = 0;
};

// The player's voice: espeak-ng's voices, then those of Flite when its libraries are installed, under
// names of ours. Null when no engine can start, or while another such voice exists. At creation the first
// voice that passes isChineseVoiceName is chosen (else espeak's default "en"). Such a Chinese voice reads
// the Latin-script runs of a text with the clearest English voice installed (Flite's RMS voice, else
// espeak-ng's en-us), as one utterance. Rate and volume mean the same speed in words per minute and the
// same loudness on every voice. The sink must outlive the voice.
std::unique_ptr<SpeechVoice> createSpeechVoice(PcmSink& sink);

// A Chinese voice: its lower-cased GBK name contains "chinese" or "中文".
bool isChineseVoiceName(std::string_view gbkName);

// The rule for the voice chosen at creation: index of the first GBK name that passes isChineseVoiceName,
// or -1 when none does.
int firstChineseVoice(const std::vector<Text>& gbkNames);

// Speech operations on an absent voice do nothing and report false: these wrap that rule.
bool voiceAvailable(const SpeechVoice* voice);

} // namespace zorvel
