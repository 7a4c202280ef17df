/*
 * Checks the GBK text helpers: number reading and printing, byte cuts and searches that respect
 * double-byte characters, byte comparison, GBK/UTF-8 conversion and the seeded random generator.
 * GBK inputs are built from spelled-out bytes so that expectations do not pass through the
 * converter under test. Most checks loop over a case table and print the text or value when a case
 * fails.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

using namespace zorvel;

namespace {

// GBK bytes of a few characters, spelled out so the tests do not depend on the converter they check.
const Text kZhong = "\xD6\xD0";     // 中
const Text kWen = "\xCE\xC4";       // 文
const Text kFullOne = "\xA3\xB1";   // １
const Text kFullTwo = "\xA3\xB2";   // ２
const Text kFullNine = "\xA3\xB9";  // ９
const Text kFullZero = "\xA3\xB0";  // ０
const Text kFullPlus = "\xA3\xAB";  // ＋
const Text kFullMinus = "\xA3\xAD"; // －
const Text kFullBlank = "\xA1\xA1"; // full-width blank
const Text kTrail5C = "\x81\x5C";   // a character whose trail byte is '\'
const Text kTrail5B = "\x81\x5B";   // ... '['
const Text kTrail5D = "\x81\x5D";   // ... ']'

struct IntCase {
    Text text;
    int expected;
};

} // namespace

// textToInt skips leading whitespace, including the full-width blank, and reads full-width digits
// and signs like ASCII ones. It stops at the first non-digit and needs a digit right after the
// sign, and it clamps to INT_MIN or INT_MAX instead of wrapping. For example, "1" + ２ + "3" gives
// 123, and "5" + 中 + "5" stops after the first 5.
TEST(TextToInt, casesTable_giveExpectedValues) {
    const std::vector<IntCase> cases = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  42", 42},
        {"\t\r\n 7", 7},
        {"-17", -17},
        {"+17", 17},
        {"12abc", 12},
        {"3.9", 3},
        {"- 5", 0},
        {"--5", 0},
        {"0072", 72},
        {kFullOne + kFullTwo, 12},
        {kFullMinus + kFullNine, -9},
        {kFullPlus + kFullZero + kFullOne, 1},
        {"1" + kFullTwo + "3", 123},
        {kFullBlank + " 8", 8},
        {"-" + kFullOne, -1},
        {kZhong + "5", 0},
        {"5" + kZhong + "5", 5},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"\xA3", 0}, // a lone lead byte at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToInt(c.text), c.expected) << "text: " << c.text;
    }
}

// The fraction and exponent are optional. An exponent with no digits, as in "2e+", is ignored and
// gives 2, a lone "." gives 0, and full-width digits and sign are read as well.
TEST(TextToReal, casesTable_giveExpectedValues) {
    const std::vector<std::pair<Text, double>> cases = {
        {"", 0.0},
        {"x", 0.0},
        {".", 0.0},
        {"345", 345.0},
        {"  -2.5", -2.5},
        {"+.5", 0.5},
        {"7.", 7.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2e", 2.0},
        {"2e+", 2.0},
        {"345.00000000", 345.0},
        {kFullOne + "\xA3\xAE" + kFullTwo, 1.2},
        {kFullMinus + kFullNine + "e1", -90.0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(textToReal(text), expected) << "text: " << text;
    }
}

TEST(TextToReal, commaLocale_stillReadsPoint) {
    // The current name is copied into a string, because the pointer setlocale returns may be
    // overwritten by the next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale installed";
    }
    // Under a comma-decimal locale both functions must still use the point, so neither may depend
    // on LC_NUMERIC.
    EXPECT_DOUBLE_EQ(textToReal("1.5"), 1.5);
    EXPECT_EQ(realToText(1.5), "1.5");
    // EXPECT failures do not return, so this restore always runs once the locale has been
    // switched.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(TextIntToText, values_giveDecimalDigits) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(72), "72");
    EXPECT_EQ(intToText(-5), "-5");
    // The magnitude of LLONG_MIN does not fit in a long long, yet its digits must still come out
    // whole.
    EXPECT_EQ(intToText(LLONG_MIN), "-9223372036854775808");
}

// realToText must match printf's "%.13g": 13 significant digits, no trailing zeros, and exponent
// form once the exponent reaches 13 or falls below -4. For example, 12345678901234 has 14 digits
// and prints as 1.234567890123e+13, and 2/3 rounds up to ...667. Each case is checked against both
// the literal and snprintf.
TEST(TextRealToText, values_giveThirteenSignificantDigits) {
    const std::vector<std::pair<double, Text>> cases = {
        {0.0, "0"},
        {345.0, "345"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333"},
        {2.0 / 3.0, "0.6666666666667"},
        {1234567890123.0, "1234567890123"},
        {12345678901234.0, "1.234567890123e+13"},
        {1e-5, "1e-05"},
        {123456.789, "123456.789"},
    };
    for (const auto& [value, expected] : cases) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.13g", value);
        EXPECT_EQ(realToText(value), expected) << value;
        EXPECT_EQ(realToText(value), Text(printed)) << value;
    }
}

// Cuts count bytes, not characters, so leftText(text, 3) keeps the lead byte of 中 alone. A zero or
// negative length gives an empty text. midText counts from 1, treats a start at or below 1 as 1
// and a negative length as the rest, so midText(text, 6, -1) gives "d".
TEST(TextCuts, casesTable_clipAndCountBytes) {
    const Text text = "ab" + kZhong + "cd"; // 6 bytes
    EXPECT_EQ(leftText(text, 2), "ab");
    EXPECT_EQ(leftText(text, 3), "ab\xD6");
    EXPECT_EQ(leftText(text, 100), text);
    EXPECT_EQ(leftText(text, 0), "");
    EXPECT_EQ(leftText(text, -3), "");
    EXPECT_EQ(rightText(text, 2), "cd");
    EXPECT_EQ(rightText(text, 4), kZhong + "cd");
    EXPECT_EQ(rightText(text, 100), text);
    EXPECT_EQ(rightText(text, 0), "");
    EXPECT_EQ(rightText(text, -1), "");
    EXPECT_EQ(midText(text, 3, 2), kZhong);
    EXPECT_EQ(midText(text, 3), kZhong + "cd");
    EXPECT_EQ(midText(text, 5, 100), "cd");
    EXPECT_EQ(midText(text, 6, -1), "d");
    EXPECT_EQ(midText(text, 7), "");
    EXPECT_EQ(midText(text, 1, 0), "");
    EXPECT_EQ(midText(text, 0, 2), "ab");
    EXPECT_EQ(midText(text, -5, 1), "a");
    EXPECT_EQ(midText("", 1), "");
}

// A character that the limit would split is dropped whole. At 5 bytes, the pair at bytes 5-6 goes
// and "ab中" remains; at 3 bytes, 中 at bytes 3-4 goes.
TEST(TextCuts, leftWholeCharacters_neverEndsInsideACharacter) {
    const Text text = "ab" + kZhong + kTrail5C + "c"; // 7 bytes
    EXPECT_EQ(leftWholeCharacters(text, 100), text);
    EXPECT_EQ(leftWholeCharacters(text, 7), text);
    EXPECT_EQ(leftWholeCharacters(text, 6), "ab" + kZhong + kTrail5C);
    EXPECT_EQ(leftWholeCharacters(text, 5), "ab" + kZhong);
    EXPECT_EQ(leftWholeCharacters(text, 3), "ab");
    EXPECT_EQ(leftWholeCharacters(text, 0), "");
    // A lead byte at the very end stands alone.
    EXPECT_EQ(leftWholeCharacters("ab\xD6", 3), "ab\xD6");
}

// Positions are 1-based byte offsets, or -1 when there is no match. A start at or below 1 searches
// from byte 1, an empty needle never matches, and a match beginning exactly at the start is found.
TEST(TextFind, casesTable_givePositionsOrMinusOne) {
    const Text text = "ab" + kZhong + "ab";
    EXPECT_EQ(findText(text, "ab"), 1);
    EXPECT_EQ(findText(text, "ab", 2), 5);
    EXPECT_EQ(findText(text, "ab", 5), 5);
    EXPECT_EQ(findText(text, "ab", 6), -1);
    EXPECT_EQ(findText(text, "ab", 0), 1);
    EXPECT_EQ(findText(text, "ab", -4), 1);
    EXPECT_EQ(findText(text, kZhong), 3);
    EXPECT_EQ(findText(text, "x"), -1);
    EXPECT_EQ(findText(text, ""), -1);
    EXPECT_EQ(findText("", "a"), -1);
    EXPECT_EQ(findText("ab", "abc"), -1);
    EXPECT_EQ(findText(text, text), 1);
}

// The search steps over whole characters, so a needle can neither match a trail byte nor straddle
// two characters. In kTrail5C + "\\" only the real backslash at byte 3 is found.
TEST(TextFind, needleEqualToTrailByte_neverMatchesInsideCharacter) {
    // Trail bytes 0x5C, 0x5B, 0x5D look like '\', '[' and ']'.
    EXPECT_EQ(findText("a" + kTrail5C + "b", "\\"), -1);
    EXPECT_EQ(findText(kTrail5C + "\\", "\\"), 3);
    EXPECT_EQ(findText(kTrail5B + kTrail5D, "]"), -1);
    EXPECT_EQ(findText(kTrail5B + kTrail5D, "["), -1);
    // 0xD6 0xD0 0xCE: a needle made of the trail of one character and the lead of the next.
    EXPECT_EQ(findText(kZhong + kWen, "\xD0\xCE"), -1);
    // A start that lands on a trail byte goes on from the next whole character.
    EXPECT_EQ(findText(kTrail5C + "\\", "\\", 2), 3);
    EXPECT_EQ(findText(kZhong + kZhong, kZhong, 2), 3);
}

// Comparison is exact on bytes: case counts, a trailing blank counts, and a default string_view
// equals "".
TEST(TextSame, casesTable_compareBytesWithCase) {
    EXPECT_TRUE(sameText("", ""));
    EXPECT_TRUE(sameText(std::string_view(), ""));
    EXPECT_TRUE(sameText(kZhong, kZhong));
    EXPECT_FALSE(sameText("abc", "ABC"));
    EXPECT_FALSE(sameText("abc", "abc "));
    EXPECT_FALSE(sameText(kZhong, kWen));
}

TEST(TextGbkConversion, knownCharacters_roundTrip) {
    const std::string utf8 = "中文 配置文件2.ini １";
    const Text gbk = kZhong + kWen +
                     " \xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE"
                     "2.ini " +
                     kFullOne;
    EXPECT_EQ(utf8ToGbk(utf8), gbk);
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
    EXPECT_EQ(gbkToUtf8("plain ascii"), "plain ascii");
    EXPECT_EQ(utf8ToGbk(""), "");
    // The bytes that look like '\', '[' and ']' belong to their characters.
    for (const Text& c : {kTrail5C, kTrail5B, kTrail5D}) {
        const std::string converted = gbkToUtf8(c);
        EXPECT_EQ(converted.find_first_of("\\[]?"), std::string::npos);
        EXPECT_EQ(utf8ToGbk(converted), c);
    }
}

// Bad input gives '?' marks, and the text around them is kept. A 4-byte UTF-8 character that GBK
// lacks gives one mark, while the cut sequence "\xE4\xB8" gives two.
TEST(TextGbkConversion, invalidBytes_becomeQuestionMarks) {
    EXPECT_EQ(gbkToUtf8("\xFF"), "?");
    EXPECT_EQ(gbkToUtf8("a\xFF"
                        "b"),
              "a?b");
    EXPECT_EQ(gbkToUtf8("a\x81"), "a?");           // cut character at the end
    EXPECT_EQ(gbkToUtf8("\x81 x"), "? x");         // lead byte without a trail byte
    EXPECT_EQ(utf8ToGbk("\xF0\x9F\x98\x80"), "?"); // a character GBK does not have: one mark
    EXPECT_EQ(utf8ToGbk("a\xC3"
                        "b"),
              "a?b");                       // malformed UTF-8
    EXPECT_EQ(utf8ToGbk("\xE4\xB8"), "??"); // cut sequence at the end
    EXPECT_EQ(utf8ToGbk("x\xF0\x9F\x98\x80"
                        "中"),
              "x?" + kZhong);
}

// These are the first ten values after seed(1).
TEST(TextRandomGenerator, knownSeed_givesClassicSequence) {
    RandomGenerator generator;
    generator.seed(1);
    // The well-known first draws of the classic C runtime generator after srand(1).
    const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int value : expected) {
        EXPECT_EQ(generator.next(), value);
    }
}

// Checks the generator against its linear step written out: state = state * 214013 + 2531011 mod
// 2^32, and each draw is bits 16 to 30 of the state, 0 to 32767. The seeds tried include 0 and the
// largest 32-bit value, each over 1000 draws.
TEST(TextRandomGenerator, anySeed_matchesIndependentComputation) {
    for (const std::uint32_t seed : {0u, 12345u, 0xFFFFFFFFu, 86400000u}) {
        RandomGenerator generator;
        generator.seed(seed);
        std::uint64_t state = seed;
        for (int i = 0; i < 1000; ++i) {
            // The state is below 2^32 and the multiplier below 2^18, so the product fits in 64
            // bits before the modulo.
            state = (state * 214013u + 2531011u) % 4294967296u;
            const int value = generator.next();
            ASSERT_EQ(value, static_cast<int>((state / 65536u) % 32768u)) << "seed " << seed << " draw " << i;
        }
    }
}

// A reference generator with the same seed shows which draws inRange consumes. Equal bounds,
// including two negatives that both count as 0, consume no draw. Otherwise the result is low + g
// mod (high - low + 1) with the bounds ordered, so (-10, 3) becomes 0 + g % 4.
TEST(TextRandomGenerator, inRange_edgeCases) {
    RandomGenerator generator;
    generator.seed(7);
    RandomGenerator reference;
    reference.seed(7);

    // Equal bounds give low and draw nothing.
    EXPECT_EQ(generator.inRange(5, 5), 5);
    EXPECT_EQ(generator.inRange(-3, -9), 0); // both count as 0
    EXPECT_EQ(generator.next(), reference.next());

    // Ordinary range: low + (g mod span).
    int g = reference.next();
    EXPECT_EQ(generator.inRange(1, 6), 1 + g % 6);
    // Swapped bounds.
    g = reference.next();
    EXPECT_EQ(generator.inRange(6, 1), 1 + g % 6);
    // A negative low counts as 0.
    g = reference.next();
    EXPECT_EQ(generator.inRange(-10, 3), g % 4);
    // The widest range does not overflow.
    g = reference.next();
    // The span INT_MAX + 1 would overflow an int, yet since g is at most 32767 the result is g
    // itself.
    EXPECT_EQ(generator.inRange(0, INT_MAX), g);

    // Both bounds are inclusive: every draw from (1, 3) lies between 1 and 3.
    for (int i = 0; i < 2000; ++i) {
        const int value = generator.inRange(1, 3);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 3);
    }
}
