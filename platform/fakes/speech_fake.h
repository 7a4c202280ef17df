#pragma once
// A SpeechVoice for tests: a configurable voice catalogue, the same refusal rules as the real voice,
// and a record of every call. Nothing is synthesised; speaking lasts until finishSpeaking() or stop().

#include "platform/speech.h"

#include <string>
#include <vector>

namespace zorvel {

class FakeSpeechVoice : public SpeechVoice {
  public:
    // voices: GBK names in engine order. The first one whose lower-cased name contains "chinese" or
    // "中文" is selected, as the real voice does; none matching leaves currentVoice() empty.
    explicit FakeSpeechVoice(std::vector<Text> voices = {});

    std::vector<Text> voiceNames() const override { return m_voices; }
    bool selectVoice(std::string_view name) override;
    Text currentVoice() const override { return m_current; }
    bool setRate(int rate) override;
    int rate() const override { return m_rate; }
    bool setVolume(int volume) override;
    int volume() const override { return m_volume; }
    bool speak(std::string_view text) override;
    bool stop() override;
    bool isSpeaking() const override { return m_speaking; }

    // Ends the current utterance as the engine would when it has finished.
    void finishSpeaking() { m_speaking = false; }

    // Every selectVoice argument, accepted or not.
    std::vector<Text> m_selectCalls;
    // Every text given to speak, in order.
    std::vector<Text> m_spoken;
    int m_stopCalls = 0;

  private:
    std::vector<Text> m_voices;
    Text m_current;
    int m_rate = 0;
    int m_volume = 100;
    bool m_speaking = false;
};

} // namespace zorvel
