// Intelligibility, part one: the demo's English strings, read from the region table of the generated
// database through our database layer, are spoken through our speech layer by the voice in use after
// start-up and by espeak-ng's en-us, with the start-up rate and volume, and captured at 16 kHz as WAV files.
// bench/intelligibility.py then decodes them with pocketsphinx and reports the sentence accuracy.
//
//   bench_speech_intelligibility OUT_DIR [--rate R] [--volume V]
//     --rate R, --volume V   other settings than start-up's (-3 and 50) for both voices
//
// Writes OUT_DIR/strings.txt (UTF-8, one string a line), and OUT_DIR/<voice>/<n>.wav for the n-th string
// (counted from 0) for each voice listed in OUT_DIR/voices.txt ("folder<TAB>description" lines).

#include "common/database.h"
#include "common/paths.h"
#include "common/text.h"
#include "platform/audio.h"
#include "platform/speech.h"
#include "platform/speech_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kCaptureRate = 16000;
// What start-up gives the voice: the rate slider's form position 10 minus 13, the volume slider's 50.
constexpr int kStartupRate = -3;
constexpr int kStartupVolume = 50;

// One rate's samples to 16 kHz with a windowed-sinc low-pass (Blackman window) below the lower Nyquist
// frequency, so that downsampled speech carries no aliases into the band the recogniser listens to.
std::vector<std::int16_t> resampleTo16k(const std::vector<std::int16_t>& in, int rate) {
    if (rate == kCaptureRate || in.empty()) return in;
    const double pi = 3.14159265358979323846;
    const double step = static_cast<double>(rate) / kCaptureRate; // input samples per output sample
    const double cutoff = 0.475 * std::min(1.0, 1.0 / step);      // in cycles per input sample
    const int half = static_cast<int>(std::ceil(16 / std::min(1.0, 1.0 / step)));
    const auto outCount = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
    std::vector<std::int16_t> out(outCount);
    for (std::size_t n = 0; n < outCount; ++n) {
        const double t = static_cast<double>(n) * step;
        const auto centre = static_cast<long long>(t);
        double sum = 0;
        for (long long k = centre - half + 1; k <= centre + half; ++k) {
            if (k < 0 || k >= static_cast<long long>(in.size())) continue;
            const double x = t - static_cast<double>(k);
            const double u = x / half;
            const double window = 0.42 + 0.5 * std::cos(pi * u) + 0.08 * std::cos(2 * pi * u);
            const double arg = 2 * cutoff * x;
            const double sinc = arg == 0 ? 1 : std::sin(pi * arg) / (pi * arg);
            sum += in[static_cast<std::size_t>(k)] * 2 * cutoff * sinc * window;
        }
        out[n] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

// Takes the speech as fast as it is made, one piece per sample rate, to be resampled to 16 kHz at the end.
class CaptureSink : public zorvel::PcmSink {
  public:
    void pushSpeech(std::span<const std::int16_t> samples, int sampleRate) override {
        std::lock_guard lock(m_mutex);
        if (m_pieces.empty() || m_pieces.back().first != sampleRate) m_pieces.push_back({sampleRate, {}});
        m_pieces.back().second.insert(m_pieces.back().second.end(), samples.begin(), samples.end());
    }
    void endSpeech() override {}
    void flushSpeech() override {
        std::lock_guard lock(m_mutex);
        m_pieces.clear();
    }
    bool speechPending() const override { return false; }
    int speechQueuedMilliseconds() const override { return 0; }

    // The captured speech at 16 kHz, and a fresh start.
    std::vector<std::int16_t> take() {
        std::lock_guard lock(m_mutex);
        std::vector<std::int16_t> all;
        for (const auto& [rate, samples] : m_pieces) {
            const std::vector<std::int16_t> resampled = resampleTo16k(samples, rate);
            all.insert(all.end(), resampled.begin(), resampled.end());
        }
        m_pieces.clear();
        return all;
    }

  private:
    std::mutex m_mutex;
    std::vector<std::pair<int, std::vector<std::int16_t>>> m_pieces;
};

void writeWav(const fs::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kCaptureRate);
    u32(kCaptureRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

std::vector<zorvel::Text> demoEnglishStrings() {
    using namespace zorvel;
    Connection connection;
    if (!openDatabase(connection, contentPath(utf8ToGbk("\\dlls\\data.mdb")), databasePassword())) return {};
    RecordSet rows;
    rows.bind(connection);
    std::vector<Text> strings;
    if (!rows.open(utf8ToGbk("select distinct 英文 from 点读_听英点英_表 where 英文 <> '' order by 英文")))
        return {};
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext())
        strings.push_back(rows.readFieldText(utf8ToGbk("英文")));
    return strings;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace zorvel;
    int rate = kStartupRate;
    int volume = kStartupVolume;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--volume") == 0)
            volume = std::atoi(argv[i + 1]);
        else
            argc = 0;
    }
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUT_DIR [--rate R] [--volume V]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    setRunDirectory(ZORVEL_BENCH_RUN_DIR);
    const std::vector<Text> strings = demoEnglishStrings();
    if (strings.empty()) {
        std::fprintf(stderr, "no English strings in %s/dlls/data.mdb\n", ZORVEL_BENCH_RUN_DIR);
        return 1;
    }
    std::error_code ignored;
    fs::create_directories(out, ignored);
    {
        std::ofstream list(out / "strings.txt");
        for (const Text& s : strings)
            list << gbkToUtf8(s) << "\n";
    }

    CaptureSink sink;
    auto voice = createSpeechVoice(sink);
    if (!voiceAvailable(voice.get())) {
        std::fprintf(stderr, "no speech engine\n");
        return 1;
    }
    struct Voice {
        const char* folder;
        Text name;
    };
    // Start-up leaves the voice chosen at creation, unless "VW Julie" or the Microsoft voice is installed.
    const Voice voices[] = {{"startup", voice->currentVoice()}, {"espeak-en-us", "English (America)"}};
    std::ofstream voiceList(out / "voices.txt");
    for (const Voice& v : voices) {
        if (!voice->selectVoice(v.name) || !voice->setRate(rate) || !voice->setVolume(volume)) {
            std::fprintf(stderr, "cannot select %s\n", gbkToUtf8(v.name).c_str());
            return 1;
        }
        fs::create_directories(out / v.folder, ignored);
        for (std::size_t i = 0; i < strings.size(); ++i) {
            voice->speak(strings[i]);
            while (voice->isSpeaking())
                std::this_thread::sleep_for(1ms);
            writeWav(out / v.folder / (std::to_string(i) + ".wav"), sink.take());
        }
        voiceList << v.folder << "\t" << gbkToUtf8(v.name) << ", rate " << rate << " ("
                  << rateToWordsPerMinute(rate) << " words a minute), volume " << volume << "\n";
    }
    std::printf("spoke %zu strings with %zu voices into %s\n", strings.size(), std::size(voices),
                out.c_str());
    return 0;
}
