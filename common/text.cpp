/*
 * Implements the GBK text helpers declared in text.h. Number parsing runs through NumberReader,
 * which walks the bytes one character at a time and hands the parsers half-width forms, so
 * textToInt and textToReal only ever test ASCII. The cuts count bytes, while leftWholeCharacters
 * and findText use the same lead-byte test to step over double-byte characters. The border
 * conversions pass ASCII-only input straight through. Other input goes to a thread_local Converter
 * per direction, whose convert loop grows its buffer and writes one '?' per sequence iconv
 * rejects. RandomGenerator carries its state from one next call to the next.
 */
#include "common/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include <iconv.h>
#include <locale.h>

namespace zorvel {

namespace {

bool isAsciiBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The lead-byte range of GBK. The functions here treat such a byte as starting a two-byte
// character only when another byte follows it; a lead byte as the very last byte counts as one
// byte.
bool isGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// Reads the text as a stream of half-width characters: full-width digits, signs, point and the letter
// e (GBK A3xx) are given as their ASCII forms; any other double-byte character is given as 0.
class NumberReader {
  public:
    // Only a view is kept, so the text must outlive the reader. A copy shares the view but has its
    // own position, which textToReal uses to look ahead.
    explicit NumberReader(std::string_view text) : m_text(text) {}

    // The full-width blank is two A1 bytes; a single A1, or an A1 as the last byte, is not a blank
    // and ends the skipping.
    void skipBlanks() {
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (isAsciiBlank(c)) {
                ++m_pos;
            } else if (c == 0xA1 && m_pos + 1 < m_text.size() &&
                       static_cast<unsigned char>(m_text[m_pos + 1]) == 0xA1) {
                m_pos += 2; // full-width blank
            } else {
                break;
            }
        }
    }

    // The current character in half-width form, 0 at the end or for a character without one.
    char peek() const { return charAt(m_pos, nullptr); }
    // charAt writes the width only for a double-byte character, so every other case steps one
    // byte. At the end it still moves the position on, which does no harm because every position
    // at or past the size reads as 0.
    void advance() {
        std::size_t width = 1;
        charAt(m_pos, &width);
        m_pos += width;
    }

  private:
    // A byte that is not a lead byte, or a lead byte with nothing after it, comes back as itself.
    // The pair A3 B5, for example, gives '5' with a width of 2.
    char charAt(std::size_t pos, std::size_t* width) const {
        if (pos >= m_text.size()) {
            return 0;
        }
        const auto c = static_cast<unsigned char>(m_text[pos]);
        if (!isGbkLead(c) || pos + 1 >= m_text.size()) {
            return static_cast<char>(c);
        }
        if (width) {
            *width = 2;
        }
        const auto t = static_cast<unsigned char>(m_text[pos + 1]);
        if (c == 0xA3) {
            if (t >= 0xB0 && t <= 0xB9) {
                return static_cast<char>('0' + (t - 0xB0));
            }
            switch (t) {
            case 0xAB:
                return '+';
            case 0xAD:
                return '-';
            case 0xAE:
                return '.';
            case 0xC5:
                return 'E';
            case 0xE5:
                return 'e';
            default:
                break;
            }
        }
        // Any other double-byte character, and any A3 pair outside the table, reads as 0, which no
        // parser accepts, so reading stops there.
        return 0;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale object is made once, on the first call, and is kept for the rest of the program.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// An open iconv conversion, one per thread and direction (iconv_t must not be shared between threads).
class Converter {
  public:
    // iconv_open returns (iconv_t)-1 on failure, which valid() tests for. A failed Converter can
    // still be used: convert then gives one '?' per input byte.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    // Copying is forbidden because the destructor closes the handle, and two copies would close it
    // twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts what it can; an input sequence that does not convert becomes one '?'. skipInvalid gives the
    // number of input bytes that make up the sequence starting at the given position.
    template <typename SkipInvalid> std::string convert(std::string_view in, SkipInvalid skipInvalid) {
        std::string out;
        if (!valid()) {
            out.assign(in.size(), '?');
            return out;
        }
        // Resets the shift state so that nothing left over from an earlier call on this thread's
        // handle affects this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // A first guess. A two-byte GBK character becomes three UTF-8 bytes, so the buffer can run
        // short, and the E2BIG branch then grows it.
        out.resize(in.size() * 2 + 16);
        std::size_t done = 0;
        auto* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = out.data() + done;
            std::size_t dstLeft = out.size() - done;
            // iconv moves src and dst forward and lowers both counts. done is therefore rebuilt
            // from what is left of the buffer, and a retry continues where this call stopped.
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (rc != static_cast<std::size_t>(-1)) {
                break;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (cut sequence at the end) or anything unexpected: replace and step over it.
            const std::size_t skip =
                std::min(srcLeft, std::max<std::size_t>(1, skipInvalid(std::string_view(src, srcLeft))));
            // Makes room for the '?' when the output is exactly full.
            if (out.size() - done < 1) {
                out.resize(out.size() * 2);
            }
            out[done++] = '?';
            src += skip;
            srcLeft -= skip;
            // Resets the state again after the skip, since the failed sequence may have left it
            // partway through.
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(done);
        return out;
    }

  private:
    iconv_t m_cd;
};

// ASCII bytes are the same in GBK and in UTF-8, so such text needs no conversion.
bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// A well-formed but unmapped double-byte GBK character is skipped whole, a stray byte alone.
std::size_t gbkInvalidLength(std::string_view rest) {
    if (rest.size() >= 2 && isGbkLead(static_cast<unsigned char>(rest[0]))) {
        const auto t = static_cast<unsigned char>(rest[1]);
        if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
            return 2;
        }
    }
    return 1;
}

// A well-formed UTF-8 sequence that has no GBK form is skipped whole, a malformed byte alone.
std::size_t utf8InvalidLength(std::string_view rest) {
    const auto c = static_cast<unsigned char>(rest[0]);
    std::size_t length = 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
    }
    if (length > rest.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace

// Reads through NumberReader, so full-width minus, one, two gives -12. The first non-digit ends
// the number, and whatever follows it is ignored.
int textToInt(std::string_view text) {
    NumberReader reader(text);
    reader.skipBlanks();
    bool negative = false;
    if (reader.peek() == '+' || reader.peek() == '-') {
        negative = reader.peek() == '-';
        reader.advance();
    }
    long long value = 0;
    while (isDigit(reader.peek())) {
        // Once the value passes INT_MAX + 1 it stops growing, but the digits are still consumed,
        // so the long long never overflows (it stays below about 2.2e10). INT_MAX + 1 is still
        // accepted so that "-2147483648" negates to exactly INT_MIN; "3000000000" clamps to
        // INT_MAX.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (reader.peek() - '0');
        }
        reader.advance();
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Copies the number in half-width ASCII into a string and lets strtod_l convert it. A '+' is
// dropped, and ".5" and "5." are both accepted; a lone '.' or sign has no digits and gives 0.
// Full-width 3.5e2, for example, becomes "3.5e2" and gives 350.
double textToReal(std::string_view text) {
    NumberReader reader(text);
    reader.skipBlanks();
    std::string number;
    if (reader.peek() == '+' || reader.peek() == '-') {
        if (reader.peek() == '-') {
            number += '-';
        }
        reader.advance();
    }
    bool haveDigits = false;
    while (isDigit(reader.peek())) {
        number += reader.peek();
        haveDigits = true;
        reader.advance();
    }
    if (reader.peek() == '.') {
        number += '.';
        reader.advance();
        while (isDigit(reader.peek())) {
            number += reader.peek();
            haveDigits = true;
            reader.advance();
        }
    }
    if (!haveDigits) {
        return 0.0;
    }
    if (reader.peek() == 'e' || reader.peek() == 'E') {
        // The exponent counts only when digits follow it.
        NumberReader probe = reader;
        std::string exponent = "e";
        probe.advance();
        if (probe.peek() == '+' || probe.peek() == '-') {
            exponent += probe.peek();
            probe.advance();
        }
        bool haveExponentDigits = false;
        while (isDigit(probe.peek())) {
            exponent += probe.peek();
            haveExponentDigits = true;
            probe.advance();
        }
        // An 'e' with no digits after it, as in "2e+", is left out, so the result is 2. Because
        // the lookahead runs on the probe copy, the main reader never moves past the mantissa.
        if (haveExponentDigits) {
            number += exponent;
        }
    }
    // strtod_l with the C locale: the program's locale (set by Qt) must not change the decimal point.
    return strtod_l(number.c_str(), nullptr, cLocale());
}

Text intToText(long long value) {
    return std::to_string(value);
}

Text realToText(double value) {
    // to_chars is the locale-independent form of "%.13g".
    char buffer[64];
    // Gives 0.1 as "0.1", 2.0 as "2" and 1e20 as "1e+20"; 64 bytes hold any double at this
    // precision.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
    return Text(buffer, result.ptr);
}

Text leftText(std::string_view text, int count) {
    if (count < 1) {
        return {};
    }
    // substr clips a count past the end. The cut is by bytes and can split a double-byte
    // character.
    return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text rightText(std::string_view text, int count) {
    if (count < 1) {
        return {};
    }
    // n is clipped to the size so the start never goes below 0; rightText("abc", 5) gives "abc".
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return Text(text.substr(text.size() - n));
}

// midText("abcdef", 3, 2) gives "cd". A start past the end gives the empty text, and a count of 0
// returns empty before the start is looked at.
Text midText(std::string_view text, int start, int count) {
    if (count == 0) {
        return {};
    }
    const auto from = static_cast<std::size_t>(std::max(start, 1) - 1);
    if (from >= text.size()) {
        return {};
    }
    if (count < 0) {
        return Text(text.substr(from));
    }
    return Text(text.substr(from, static_cast<std::size_t>(count)));
}

// Walks character by character from the start and keeps the last boundary that is not past
// maxBytes. With 'a' followed by one double-byte character and maxBytes 2, the boundaries are 1
// and 3, so only "a" is kept.
Text leftWholeCharacters(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return Text(text);
    std::size_t keep = 0;
    for (std::size_t i = 0; i < maxBytes;) {
        i += (isGbkLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        if (i > maxBytes) break;
        keep = i;
    }
    return Text(text.substr(0, keep));
}

// Texts longer than INT_MAX are refused because the result is an int. The walk begins at byte 0,
// not at start, so character boundaries stay right even when start falls on a trail byte; matches
// before start are passed over.
int findText(std::string_view text, std::string_view needle, int start) {
    if (needle.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return -1;
    }
    const auto from = static_cast<std::size_t>(std::max(start, 1) - 1);
    std::size_t pos = 0;
    while (pos < text.size() && text.size() - pos >= needle.size()) {
        if (pos >= from && text.compare(pos, needle.size(), needle) == 0) {
            return static_cast<int>(pos) + 1;
        }
        pos += (isGbkLead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
    }
    return -1;
}

bool sameText(std::string_view a, std::string_view b) {
    return a == b;
}

std::string gbkToUtf8(std::string_view gbk) {
    if (isAscii(gbk)) {
        return std::string(gbk);
    }
    // thread_local: each thread opens its own handle at its first non-ASCII text and closes it
    // when the thread ends.
    thread_local Converter converter("UTF-8", "GBK");
    return converter.convert(gbk, gbkInvalidLength);
}

Text utf8ToGbk(std::string_view utf8) {
    if (isAscii(utf8)) {
        return Text(utf8);
    }
    thread_local Converter converter("GBK", "UTF-8");
    return converter.convert(utf8, utf8InvalidLength);
}

int RandomGenerator::next() {
    // The state wraps modulo 2^32 through unsigned arithmetic. Bits 16..30 of the new state are
    // the result, which is always in 0..32767.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFFu);
}

// Worked case: inRange(3, -2) makes high 0, swaps to 0 and 3, and returns next() % 4. span is
// computed in long long, so high - low + 1 cannot overflow an int.
int RandomGenerator::inRange(int low, int high) {
    low = std::max(low, 0);
    high = std::max(high, 0);
    if (low > high) {
        std::swap(low, high);
    }
    if (low == high) {
        return low;
    }
    const long long span = static_cast<long long>(high) - low + 1;
    return static_cast<int>(low + next() % span);
}

} // namespace zorvel
