#pragma once
// The system's texts are GBK (code page 936) byte strings. Lengths and positions count bytes;
// positions start at 1. UTF-8 appears only at the borders: Qt, the database and file names.

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvel {

using Text = std::string; // GBK bytes

// Leading blanks (ASCII white space and the full-width blank A1A1) skipped, optional sign, decimal digits;
// full-width digits and signs (GBK A3B0..A3B9, A3AB, A3AD) count as their half-width forms. No digits
// gives 0. Saturates at the int range.
int textToInt(std::string_view text);
// Like textToInt, with an optional fraction and exponent (full-width point A3AE and letter e count too);
// no number gives 0. Independent of the program's locale.
double textToReal(std::string_view text);
Text intToText(long long value);
// At most 13 significant digits, no decimal point when whole ("%.13g").
Text realToText(double value);

// Byte-wise cuts; counts beyond the text are clipped, counts below 1 give the empty text.
Text leftText(std::string_view text, int count);
Text rightText(std::string_view text, int count);
// start is 1-based (below 1 counts as 1); count < 0 means "to the end".
Text midText(std::string_view text, int start, int count = -1);
// The longest start of text of at most maxBytes bytes that does not end inside a double-byte character.
Text leftWholeCharacters(std::string_view text, std::size_t maxBytes);

// 1-based position of needle at or after byte position start, or -1. The search steps over double-byte
// characters whole, so a match never starts on a trail byte. An empty needle gives -1.
int findText(std::string_view text, std::string_view needle, int start = 1);

// Byte for byte, letter case counts; an absent text equals the empty text.
bool sameText(std::string_view a, std::string_view b);

// Conversions at the borders. Bytes that do not convert are replaced by '?'; never throws.
std::string gbkToUtf8(std::string_view gbk);
Text utf8ToGbk(std::string_view utf8);

// The player's pseudo-random generator: values 0..32767, the classic linear congruential sequence,
// so that a seed gives the same draws on every machine.
class RandomGenerator {
  public:
    void seed(std::uint32_t value) { m_state = value; }
    int next();
    // A bound below 0 counts as 0; bounds swapped when low > high; equal bounds give low without drawing;
    // otherwise low + (next() mod (high - low + 1)).
    int inRange(int low, int high);

  private:
    std::uint32_t m_state = 1;
};

} // namespace zorvel
