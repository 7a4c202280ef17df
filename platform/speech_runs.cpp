#include "platform/speech_runs.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace zorvel {

namespace {

enum class CharKind { Neutral, Letter, Digit, Chinese };

// The first code point of a UTF-8 text and its length in bytes; 0 for an invalid or empty text.
char32_t decodeUtf8(std::string_view utf8, std::size_t at, std::size_t* length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char first = byte(at);
    std::size_t count = first < 0x80           ? 1
                        : (first >> 5) == 0x6  ? 2
                        : (first >> 4) == 0xE  ? 3
                        : (first >> 3) == 0x1E ? 4
                                               : 0;
    if (count == 0 || at + count > utf8.size()) {
        *length = 1;
        return 0;
    }
    char32_t cp = count == 1 ? first : first & (0x7F >> count);
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            *length = 1;
            return 0;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    *length = count;
    return cp;
}

CharKind classify(char32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return CharKind::Letter;
    if (cp >= '0' && cp <= '9') return CharKind::Digit;
    if (cp < 0xC0) return CharKind::Neutral; // ASCII punctuation and blanks, Latin-1 signs, invalid bytes
    if (cp == 0xD7 || cp == 0xF7) return CharKind::Neutral;                     // × ÷
    if (cp <= 0x24F || (cp >= 0x1E00 && cp <= 0x1EFF)) return CharKind::Letter; // Latin with marks (pinyin)
    if (cp >= 0xFF10 && cp <= 0xFF19) return CharKind::Digit;                   // full-width digits
    if ((cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A)) return CharKind::Letter;
    if ((cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F && cp != 0x3007) ||
        (cp >= 0xFE10 && cp <= 0xFE1F) || (cp >= 0xFE30 && cp <= 0xFE6F) || (cp >= 0xFF00 && cp <= 0xFFEF))
        return CharKind::Neutral; // general and CJK punctuation, symbols, full-width signs
    return CharKind::Chinese;
}

// The kind of the GBK character at `at` and its length in bytes.
CharKind gbkCharKind(std::string_view gbk, std::size_t at, std::size_t* length) {
    const auto lead = static_cast<unsigned char>(gbk[at]);
    if (lead < 0x80 || lead == 0xFF || at + 1 >= gbk.size()) {
        *length = 1;
        return lead < 0x80 ? classify(lead) : CharKind::Neutral;
    }
    *length = 2;
    const std::string utf8 = gbkToUtf8(gbk.substr(at, 2));
    std::size_t ignored = 0;
    return utf8.empty() ? CharKind::Neutral : classify(decodeUtf8(utf8, 0, &ignored));
}

// ASCII for the typographic and CJK punctuation an English voice would not read as punctuation.
const char* plainForm(char32_t cp) {
    struct Form {
        char32_t cp;
        const char* ascii;
    };
    static constexpr Form kForms[] = {
        {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},  {0x201B, "'"},   {0x2032, "'"},   {0x201C, "\""},
        {0x201D, "\""},  {0x201E, "\""},  {0x2033, "\""}, {0x300A, "\""},  {0x300B, "\""},  {0x300C, "\""},
        {0x300D, "\""},  {0x300E, "\""},  {0x300F, "\""}, {0x2013, " - "}, {0x2014, " - "}, {0x2015, " - "},
        {0x2212, " - "}, {0x2026, "..."}, {0x3002, ". "}, {0xFF61, ". "},  {0x3001, ", "},  {0xFF64, ", "},
    };
    for (const Form& form : kForms)
        if (form.cp == cp) return form.ascii;
    return " ";
}

struct RunSpan {
    bool latin = false;
    bool hasLetter = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};

} // namespace

std::vector<SpeechRun> splitSpeechRuns(std::string_view gbk) {
    std::vector<RunSpan> spans;
    std::size_t leading = std::string_view::npos; // where blanks and punctuation before the first run start
    for (std::size_t at = 0, length = 0; at < gbk.size(); at += length) {
        const CharKind kind = gbkCharKind(gbk, at, &length);
        if (kind == CharKind::Neutral) {
            if (!spans.empty())
                spans.back().end = at + length;
            else if (leading == std::string_view::npos)
                leading = at;
            continue;
        }
        const bool latin = kind != CharKind::Chinese;
        if (spans.empty() || spans.back().latin != latin)
            spans.push_back(
                {latin, false, spans.empty() && leading != std::string_view::npos ? leading : at, at});
        spans.back().end = at + length;
        spans.back().hasLetter = spans.back().hasLetter || kind == CharKind::Letter;
    }
    // Numbers among Chinese are read in Chinese.
    if (spans.size() > 1)
        for (RunSpan& span : spans)
            if (span.latin && !span.hasLetter) span.latin = false;

    // Each span ends where the next begins: spans of one kind side by side make one slice.
    std::vector<SpeechRun> runs;
    std::size_t runBegin = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i == 0 || spans[i].latin != spans[i - 1].latin) runBegin = spans[i].begin;
        if (i + 1 == spans.size() || spans[i + 1].latin != spans[i].latin)
            runs.push_back({spans[i].latin, gbk.substr(runBegin, spans[i].end - runBegin)});
    }
    return runs;
}

bool isPlainEnglish(std::string_view utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 1 && byte < 0x80;
    });
}

std::string plainEnglishText(std::string_view utf8) {
    std::string plain;
    plain.reserve(utf8.size());
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
        const char32_t cp = decodeUtf8(utf8, at, &length);
        if (cp >= 1 && cp < 0x80) {
            plain += static_cast<char>(cp);
        } else if (cp >= 0xFF01 &&
                   cp <= 0xFF5E) { // full-width ASCII; its punctuation takes no blank after it
            const auto ascii = static_cast<char>(cp - 0xFEE0);
            plain += ascii;
            if (!std::isalnum(static_cast<unsigned char>(ascii))) plain += ' ';
        } else {
            plain += plainForm(cp);
        }
    }
    return plain;
}

} // namespace zorvel
