/*
 * Tests the INI reader and writer (readIniValue, writeIniValue) and settingsFile against files in
 * a fresh temporary folder for each test. The tests cover reading missing or odd files, ASCII case
 * folding of names, GBK double-byte characters whose trail bytes look like letters, brackets or
 * backslashes, keeping every other byte of a file when one value is written, length limits,
 * refused names, and the single failure line a failed write leaves. IniTest supplies the folder
 * and raw byte helpers. The two parameterized suites reuse it, one for quote stripping and one for
 * lines that open a bracket without closing it.
 */
#include "failure_log_support.h"

#include "common/ini.h"
#include "common/paths.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace zorvel;
namespace fs = std::filesystem;

namespace {

const Text kPageSection = "\xD2\xB3\xC2\xEB";     // 页码
const Text kPageKey = "\xB5\xDA\xBC\xB8\xD2\xB3"; // 第几页
const Text kTrail5B = "\x81\x5B";                 // characters whose trail bytes are '[', ']' and '\'
const Text kTrail5D = "\x81\x5D";
const Text kTrail5C = "\x81\x5C";

// Each test gets a new folder from mkdtemp, so tests never see each other's files, and m_file does
// not exist until a test writes it.
class IniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ini-test-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, hence the writable data() buffer; a null return
        // stops the test before any folder is created.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The folder and file names hold a space and non-ASCII characters, so every test that uses
        // m_file also exercises such paths.
        m_folder = m_root / "带 空格";
        fs::create_directories(m_folder);
        m_file = m_folder / "配置文件2.ini";
    }
    void TearDown() override {
        std::error_code error;
        // Owner permissions are added back first because unwritableFolder_writeFails leaves
        // m_folder without write permission, which would keep remove_all from deleting its
        // contents; errors are ignored so cleanup cannot fail a test.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_root, error);
    }

    // Binary mode writes the bytes unchanged, so CRLF, NUL and non-GBK bytes reach the file
    // exactly as given.
    static void writeBytes(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    // Returns the whole file as raw bytes so tests can compare layout and line endings byte for
    // byte.
    static std::string readBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_root;
    fs::path m_folder;
    fs::path m_file;
};

} // namespace

// A missing file, section or key reads as an empty string, as do an empty section name, a key of
// only blanks, an empty path and a folder given as the file.
TEST_F(IniTest, missingFileSectionOrKey_readEmpty) {
    EXPECT_EQ(readIniValue(m_file, kPageSection, kPageKey), "");
    writeBytes(m_file, "[other]\r\nkey=1\r\n[" + kPageSection + "]\r\nx=2\r\n");
    EXPECT_EQ(readIniValue(m_file, kPageSection, kPageKey), "");
    EXPECT_EQ(readIniValue(m_file, "missing", "key"), "");
    EXPECT_EQ(readIniValue(m_file, "other", "key"), "1");
    EXPECT_EQ(readIniValue(m_file, "", "key"), "");
    EXPECT_EQ(readIniValue(m_file, "other", " \t"), "");
    EXPECT_EQ(readIniValue("", "other", "key"), "");
    EXPECT_EQ(readIniValue(m_folder, "other", "key"), ""); // a folder is no INI file
}

// Section and key match regardless of ASCII case and the value loses its surrounding blanks; the
// write keeps the line's own spelling "Key " but replaces everything after '=' with the new value.
TEST_F(IniTest, namesDifferingInAsciiCase_matchAndValuesAreTrimmed) {
    writeBytes(m_file, "; comment\n[Page]\nKey =  12  \n");
    EXPECT_EQ(readIniValue(m_file, "page", "KEY"), "12");
    EXPECT_EQ(readIniValue(m_file, "PAGE", "key"), "12");
    ASSERT_TRUE(writeIniValue(m_file, "pAgE", "kEy", "14"));
    EXPECT_EQ(readBytes(m_file), "; comment\n[Page]\nKey =14\n");
}

// Case folding may touch only single-byte ASCII letters; folding the trail byte 0x61 to 0x41 would
// merge the two sections into one.
TEST_F(IniTest, gbkCharactersWithAsciiLookingTrailBytes_areDistinct) {
    // 0x81 0x41 and 0x81 0x61 differ only in a trail byte that looks like 'A' and 'a'.
    writeBytes(m_file, "[\x81\x41]\r\nk=upper\r\n[\x81\x61]\r\nk=lower\r\n");
    EXPECT_EQ(readIniValue(m_file, "\x81\x41", "k"), "upper");
    EXPECT_EQ(readIniValue(m_file, "\x81\x61", "k"), "lower");
}

TEST_F(IniTest, unmappedDoubleByteCharacters_keepTheirTrailBytes) {
    // A1 41 / A1 61 / A1 5D lie in a user-defined area that has no Unicode mapping: their trail bytes
    // still belong to the character, so they are neither folded as letters nor read as a closing bracket.
    writeBytes(m_file, "[\xA1\x41]\r\nk=upper\r\n[\xA1\x61]\r\nk=lower\r\n[\xA1\x5D]\r\nk=bracket\r\n");
    EXPECT_EQ(readIniValue(m_file, "\xA1\x41", "k"), "upper");
    EXPECT_EQ(readIniValue(m_file, "\xA1\x61", "k"), "lower");
    EXPECT_EQ(readIniValue(m_file, "\xA1\x5D", "k"), "bracket");

    // Writing to the 0xA1 0x61 section must leave the 0xA1 0x41 section alone; the next write uses
    // section, key and value whose last byte is 0x5D and still reads back whole.
    ASSERT_TRUE(writeIniValue(m_file, "\xA1\x61", "k", "changed"));
    EXPECT_EQ(readIniValue(m_file, "\xA1\x41", "k"), "upper");
    EXPECT_EQ(readIniValue(m_file, "\xA1\x61", "k"), "changed");
    ASSERT_TRUE(writeIniValue(m_file, "s\xFE\x5D", "\xA2\x5D", "\xA1\x5D"));
    EXPECT_EQ(readIniValue(m_file, "s\xFE\x5D", "\xA2\x5D"), "\xA1\x5D");
}

// The padded path starts with a blank, a tab and a control byte, yet refers to m_file; reading and
// writing both drop such leading bytes from path, section and key.
TEST_F(IniTest, leadingBlanksAndControls_areSkippedInFileSectionAndKey) {
    ASSERT_TRUE(writeIniValue(m_file, kPageSection, kPageKey, "12"));
    const fs::path padded = fs::path(" \t\x01" + m_file.string());
    EXPECT_EQ(readIniValue(padded, "  " + kPageSection, "\t\r\n" + kPageKey), "12");
    ASSERT_TRUE(writeIniValue(padded, " " + kPageSection, " " + kPageKey, "14"));
    EXPECT_EQ(readIniValue(m_file, kPageSection, kPageKey), "14");
}

// A new file gets its header first and CRLF endings; an empty value is stored and reads back
// empty, and the DIY section, whose name ends with the other section's name, stays separate from
// it.
TEST_F(IniTest, writeIntoExistingFolder_createsWindowsStyleFile) {
    ASSERT_TRUE(writeIniValue(m_file, kPageSection, kPageKey, "12"));
    EXPECT_EQ(readBytes(m_file), "[" + kPageSection + "]\r\n" + kPageKey + "=12\r\n");
    EXPECT_EQ(readIniValue(m_file, kPageSection, kPageKey), "12");

    const Text diySection = "DIY" + kPageSection;
    ASSERT_TRUE(writeIniValue(m_file, diySection, kPageKey, ""));
    EXPECT_EQ(readIniValue(m_file, diySection, kPageKey), "");
    ASSERT_TRUE(writeIniValue(m_file, diySection, kPageKey, "20"));
    EXPECT_EQ(readIniValue(m_file, diySection, kPageKey), "20");
    EXPECT_EQ(readIniValue(m_file, kPageSection, kPageKey), "12");

    // Nothing but the INI file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// The writer does not create missing parent folders, and the failed write leaves no trace of that
// folder.
TEST_F(IniTest, writeIntoMissingFolder_failsAndCreatesNothing) {
    const fs::path file = m_root / "missing" / "a.ini";
    EXPECT_FALSE(writeIniValue(file, "s", "k", "v"));
    EXPECT_FALSE(fs::exists(m_root / "missing"));
}

TEST_F(IniTest, placeThatCannotTakeFile_writeFails) {
    // Fails for any user: a folder in the file's place, and a folder where no file can be created.
    fs::create_directories(m_file);
    EXPECT_FALSE(writeIniValue(m_file, "s", "k", "v"));
    EXPECT_TRUE(fs::is_directory(m_file));
    EXPECT_FALSE(writeIniValue("/proc/zorvel-ini-test.ini", "s", "k", "v"));
}

// Each name here could not be read back, so it is refused before the file is touched, which is why
// m_file still does not exist at the end.
TEST_F(IniTest, invalidNames_areRefused) {
    EXPECT_FALSE(writeIniValue(m_file, "", "k", "v"));
    EXPECT_FALSE(writeIniValue(m_file, "s", " ", "v"));
    EXPECT_FALSE(writeIniValue(m_file, "a]b", "k", "v"));
    EXPECT_FALSE(writeIniValue(m_file, "s", "a=b", "v"));
    EXPECT_FALSE(writeIniValue(m_file, "s\nt", "k", "v"));
    EXPECT_FALSE(writeIniValue("", "s", "k", "v"));
    EXPECT_FALSE(fs::exists(m_file));
}

// A failed write is not shown; it leaves one line naming the key, the file and the reason.
TEST_F(IniTest, failedWrites_leaveOneLineEachWithTheReason) {
    // A folder with an .ini name stands in the file's place for the second case below.
    fs::create_directories(m_root / "a folder.ini");
    struct Case {
        const char* name;
        fs::path file;
        const char* section;
        const char* key;
        std::string line; // part of the line
    };
    const std::vector<Case> cases = {
        {"missing folder", m_root / "missing" / "a.ini", "s", "k",
         "cannot write k of [s] to " + (m_root / "missing" / "a.ini").string()},
        {"a folder in the file's place", m_root / "a folder.ini", "s", "k", "a folder.ini: "},
        {"section with ']'", m_file, "a]b", "k", "a name that could not be read back"},
        {"no file", fs::path(), "s", "k", "no file named"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so exactly one line and its text belong to this write
        // alone.
        zorvel::testing::CapturedFailures captured;
        EXPECT_FALSE(writeIniValue(c.file, c.section, c.key, "v")) << c.name;
        const std::vector<zorvel::testing::FailureLine> lines = captured.take();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].area, FailureArea::Settings) << c.name;
        EXPECT_NE(lines[0].text.find(c.line), std::string::npos) << c.name << ": " << lines[0].text;
    }
    // A write that succeeds must leave no failure line at all.
    zorvel::testing::CapturedFailures captured;
    EXPECT_TRUE(writeIniValue(m_file, "s", "k", "v"));
    EXPECT_TRUE(captured.take().empty());
}

// The file mixes comments, a blank line, a line without '=', an indented key, a value holding ';'
// and a last line without a line break; all of it must survive a write unchanged.
TEST_F(IniTest, otherSectionsKeysCommentsAndOddLines_surviveWriteByteForByte) {
    const std::string before = "; top comment\r\n"
                               "\r\n"
                               "[first]\r\n"
                               "a=1\r\n"
                               "# hash comment\r\n"
                               "line without equals\r\n"
                               "[" +
                               kPageSection +
                               "]\r\n"
                               "  " +
                               kPageKey +
                               " = 10\r\n"
                               "other=x ; not a comment\r\n"
                               "\r\n"
                               "[last]\r\n"
                               "z=9";
    writeBytes(m_file, before);
    ASSERT_TRUE(writeIniValue(m_file, kPageSection, kPageKey, "12"));
    std::string expected = before;
    // " = 10" becomes " =12": the blanks before '=' are kept, those after it are replaced with the
    // new value.
    expected.replace(expected.find(" = 10"), 5, " =12");
    EXPECT_EQ(readBytes(m_file), expected);
    EXPECT_EQ(readIniValue(m_file, kPageSection, "other"), "x ; not a comment");

    // A new key goes after the last key of its section, a new section at the end.
    ASSERT_TRUE(writeIniValue(m_file, "first", "b", "2"));
    ASSERT_TRUE(writeIniValue(m_file, "new", "n", "3"));
    // Since "# hash comment" and "line without equals" are no keys, b=2 lands right after a=1; the
    // file ended without a line break after "z=9", so the new section is preceded by CRLF.
    std::string expectedAfter = expected;
    expectedAfter.insert(expectedAfter.find("# hash"), "b=2\r\n");
    expectedAfter += "\r\n[new]\r\nn=3\r\n";
    EXPECT_EQ(readBytes(m_file), expectedAfter);
    EXPECT_EQ(readIniValue(m_file, "first", "b"), "2");
    EXPECT_EQ(readIniValue(m_file, "last", "z"), "9");
}

// Section, key and value contain characters whose trail bytes are ']', '[' and '\', which must be
// kept inside the character and not read as syntax.
TEST_F(IniTest, gbkNamesWithBracketAndBackslashTrailBytes_writeAndReadBack) {
    const Text section = "a" + kTrail5D + kTrail5B + kTrail5C;
    const Text key = kTrail5D + "k" + kTrail5C;
    const Text value = kTrail5B + "v" + kTrail5D;
    ASSERT_TRUE(writeIniValue(m_file, section, key, value));
    ASSERT_TRUE(writeIniValue(m_file, "after", "k", "other"));
    EXPECT_EQ(readIniValue(m_file, section, key), value);
    EXPECT_EQ(readIniValue(m_file, "after", "k"), "other");
    EXPECT_EQ(readIniValue(m_file, "a", key), ""); // the section name does not end at the trail byte
    // The stored bytes show no escaping: names and value are written exactly as given.
    EXPECT_EQ(readBytes(m_file), "[" + section + "]\r\n" + key + "=" + value + "\r\n[after]\r\nk=other\r\n");

    // A file written by hand the same way reads the same.
    writeBytes(m_file, "[" + kTrail5D + "]\nx" + kTrail5C + "=1\n");
    EXPECT_EQ(readIniValue(m_file, kTrail5D, "x" + kTrail5C), "1");
}

// The leading bytes are not valid GBK and include NUL, a lone lead byte at line end and a broken
// header, yet [s] is still found and only "k=1" changes.
TEST_F(IniTest, fileThatIsNotGbk_readsWithoutCrashAndKeepsItsBytes) {
    const std::string garbage = std::string("\xFF\xFE\x00\x80\x81", 5) + "[broken\n\xFE\x20=\xFF\n";
    const std::string before = garbage + "[s]\nk=1\n\xA3\n" + std::string("\x00\xFF", 2) + "tail";
    writeBytes(m_file, before);
    EXPECT_EQ(readIniValue(m_file, "s", "k"), "1");
    ASSERT_TRUE(writeIniValue(m_file, "s", "k", "2"));
    std::string expected = before;
    expected.replace(expected.find("k=1"), 3, "k=2");
    EXPECT_EQ(readBytes(m_file), expected);

    // Pseudo-random bytes of every value: reading does not crash, writing keeps all of them in front.
    std::string noise;
    // A fixed seed gives the same 8192 noise bytes on every run, so any failure can be repeated.
    unsigned state = 12345;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 16);
    }
    writeBytes(m_file, noise);
    (void)readIniValue(m_file, "s", "k");
    // The unique section cannot be in the noise, so the writer must append it and keep the whole
    // noise as the file's prefix.
    ASSERT_TRUE(writeIniValue(m_file, "unique section name", "k", "v"));
    const std::string after = readBytes(m_file);
    ASSERT_GE(after.size(), noise.size());
    EXPECT_EQ(after.substr(0, noise.size()), noise);
    EXPECT_EQ(readIniValue(m_file, "unique section name", "k"), "v");
}

// One key per lead byte from 0x81 to 0xFE, each value holding that lead with every trail from 0x40
// to 0xFF; e.g. lead 0x81 gives key k129. Appending a section must leave all these lines intact.
TEST_F(IniTest, everyDoubleByteCombination_survivesWrite) {
    std::string all = "[s]\r\n";
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        all += "k" + std::to_string(lead) + "=";
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
        }
        all += "\r\n";
    }
    writeBytes(m_file, all);
    ASSERT_TRUE(writeIniValue(m_file, "t", "k", "v"));
    EXPECT_EQ(readBytes(m_file), all + "[t]\r\nk=v\r\n");
    EXPECT_EQ(readIniValue(m_file, "s", "k129").substr(0, 4), "\x81\x40\x81\x41");
}

// 10000 two-byte characters make 20000 bytes; what reads back is 10238 bytes, the largest
// whole-character length not over 10239, while the ASCII value keeps all 10239.
TEST_F(IniTest, longValue_isCutAtWholeCharacterWithin10239Bytes) {
    Text value;
    for (int i = 0; i < 10000; ++i) {
        value += "\xD6\xD0";
    }
    ASSERT_TRUE(writeIniValue(m_file, "s", "k", value));
    const Text read = readIniValue(m_file, "s", "k");
    EXPECT_EQ(read.size(), 10238u); // 10239 would split a character
    EXPECT_EQ(read, value.substr(0, 10238));

    const Text ascii(20000, 'x');
    ASSERT_TRUE(writeIniValue(m_file, "s", "k", ascii));
    EXPECT_EQ(readIniValue(m_file, "s", "k"), Text(10239, 'x'));
}

// The line break ends the value, so only "5" is read back and no section x appears.
TEST_F(IniTest, valueWithLineBreak_cannotForgeLines) {
    ASSERT_TRUE(writeIniValue(m_file, "s", "k", "5\r\n[x]\r\nk=evil"));
    EXPECT_EQ(readIniValue(m_file, "s", "k"), "5");
    EXPECT_EQ(readIniValue(m_file, "x", "k"), "");
}

// "a" and "A" name the same section: k2 is found in the later occurrence, the write changes k in
// both occurrences, and the new key n goes after the last key of the first one.
TEST_F(IniTest, duplicateSectionsAndKeys_writtenValueIsReadBack) {
    writeBytes(m_file, "[a]\nk=1\n[b]\nq=0\n[A]\nk=2\nk2=3\n");
    EXPECT_EQ(readIniValue(m_file, "a", "k2"), "3");
    ASSERT_TRUE(writeIniValue(m_file, "a", "k", "9"));
    EXPECT_EQ(readIniValue(m_file, "a", "k"), "9");
    ASSERT_TRUE(writeIniValue(m_file, "a", "n", "4"));
    EXPECT_EQ(readBytes(m_file), "[a]\nk=9\nn=4\n[b]\nq=0\n[A]\nk=9\nk2=3\n");
}

// Permissions do not stop root, so the check would prove nothing there; the read-only file must
// keep its bytes and value.
TEST_F(IniTest, readOnlyFile_writeFailsAndFileStays) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    writeBytes(m_file, "[s]\nk=1\n");
    fs::permissions(m_file, fs::perms::owner_read);
    EXPECT_FALSE(writeIniValue(m_file, "s", "k", "2"));
    EXPECT_EQ(readBytes(m_file), "[s]\nk=1\n");
    EXPECT_EQ(readIniValue(m_file, "s", "k"), "1");
}

// The file itself stays writable but its folder loses write permission; the write fails and the
// old value stays. TearDown gives the permission back.
TEST_F(IniTest, unwritableFolder_writeFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any folder";
    }
    writeBytes(m_file, "[s]\nk=1\n");
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeIniValue(m_file, "s", "k", "2"));
    EXPECT_EQ(readIniValue(m_file, "s", "k"), "1");
}

// settingsFile is the reg folder under the run directory, even with a space and non-ASCII
// characters in it; resetting to an empty path keeps later tests from inheriting it.
TEST_F(IniTest, settingsFile_isRegFolderOfRunDirectory) {
    setRunDirectory(m_root / "运行 目录");
    EXPECT_EQ(settingsFile(), m_root / "运行 目录" / "reg" / "配置文件2.ini");
    setRunDirectory({});
}

namespace {

// File content to write, then the section and key to read and the value expected back.
struct ProfileRuleCase {
    const char* name;
    std::string file;
    Text section;
    Text key;
    Text value;
};

// Prints only the case name, so failure messages do not dump the raw file bytes.
void PrintTo(const ProfileRuleCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

// Deriving from IniTest gives each parameter its own temporary folder.
class IniProfileRules : public IniTest, public ::testing::WithParamInterface<ProfileRuleCase> {};

TEST_P(IniProfileRules, read_followsWindowsProfileRules) {
    const ProfileRuleCase& c = GetParam();
    writeBytes(m_file, c.file);
    EXPECT_EQ(readIniValue(m_file, c.section, c.key), c.value);
}

// After trimming, one matching pair of double or single quotes around the whole value is dropped
// and the blanks inside stay; an unmatched, lone or one-sided quote stays, and in "a"b" only the
// outer pair goes.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniProfileRules,
    ::testing::Values(
        ProfileRuleCase{"repeatedKey_firstWins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        ProfileRuleCase{"repeatedKeyOtherCase_firstWins", "[s]\nK=1\nk=2\n", "s", "k", "1"},
        ProfileRuleCase{"repeatedSection_firstOccurrenceFirst", "[s]\nk=1\n[t]\nk=x\n[S]\nk=2\n", "s", "k",
                        "1"},
        ProfileRuleCase{"repeatedSection_laterOccurrenceFound", "[s]\nk=1\n[t]\nk=x\n[S]\nq=2\n", "s", "q",
                        "2"},
        ProfileRuleCase{"doubleQuoted_quotesDropped", "[" + kPageSection + "]\r\n" + kPageKey + "=\"40\"\r\n",
                        kPageSection, kPageKey, "40"},
        ProfileRuleCase{"singleQuoted_quotesDropped", "[s]\nk='40'\n", "s", "k", "40"},
        ProfileRuleCase{"quotedWithBlanksAround_quotesAndBlanksDropped", "[s]\nk = \" a b \" \n", "s", "k",
                        " a b "},
        ProfileRuleCase{"emptyQuotes_readEmpty", "[s]\nk=\"\"\n", "s", "k", ""},
        ProfileRuleCase{"innerQuoteKept", "[s]\nk=\"a\"b\"\n", "s", "k", "a\"b"},
        ProfileRuleCase{"unmatchedQuotes_kept", "[s]\nk=\"40'\n", "s", "k", "\"40'"},
        ProfileRuleCase{"loneQuote_kept", "[s]\nk=\"\n", "s", "k", "\""},
        ProfileRuleCase{"quoteOnlyAtStart_kept", "[s]\nk='40\n", "s", "k", "'40"},
        ProfileRuleCase{"quotedGbkValue_quotesDropped", "[s]\nk=\"" + kTrail5D + "\"\n", "s", "k", kTrail5D}),
    [](const ::testing::TestParamInfo<ProfileRuleCase>& info) { return std::string(info.param.name); });

// The quoted "40" becomes a number only because the quotes are dropped before textToInt sees the
// value.
TEST_F(IniTest, quotedRememberedPage_readsAsItsNumber) {
    writeBytes(m_file, "[" + kPageSection + "]\r\n" + kPageKey + "=\"40\"\r\n");
    EXPECT_EQ(textToInt(readIniValue(m_file, kPageSection, kPageKey)), 40);
}

namespace {

// Files whose lines begin with '[' but hold no closing ']' (or only a GBK trail byte 0x5D): such a line
// is no section header, for the reader and the writer alike.
struct OpenBracketCase {
    const char* name;
    std::string file;
    Text section;     // where the value is written and read
    Text valueBefore; // what the file holds there before the write
};

void PrintTo(const OpenBracketCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

// Same fixture with each file case as parameter, so every case starts in a fresh folder.
class IniOpenBracketLines : public IniTest, public ::testing::WithParamInterface<OpenBracketCase> {};

// Read the old value, overwrite it, add a new key, read both back, then check that the section
// after the bracket lines is untouched.
TEST_P(IniOpenBracketLines, writeThenRead_agree) {
    const OpenBracketCase& c = GetParam();
    writeBytes(m_file, c.file);
    EXPECT_EQ(readIniValue(m_file, c.section, "k"), c.valueBefore);
    ASSERT_TRUE(writeIniValue(m_file, c.section, "k", "42"));
    EXPECT_EQ(readIniValue(m_file, c.section, "k"), "42");
    ASSERT_TRUE(writeIniValue(m_file, c.section, "new", "7"));
    EXPECT_EQ(readIniValue(m_file, c.section, "new"), "7");
    EXPECT_EQ(readIniValue(m_file, c.section, "k"), "42");
    EXPECT_EQ(readIniValue(m_file, "other", "z"), "9"); // a section after them is untouched
}

// For example "[ \t\r\n[s]" starts with a line of only '[' and blanks, which must not hide the [s]
// header after it; in loneBracketLastBeforeHeader the section s has no k, so the value before is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Files, IniOpenBracketLines,
    ::testing::Values(
        OpenBracketCase{"noClosingBracket_keysStayInSection", "[s]\n[broken\nk=1\n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"bracketAndBlanks_nextHeaderStays", "[s]\nk=1\n[   \n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"bracketAndBlanksBeforeHeader_headerStays",
                        "[ \t\r\n[s]\r\nk=1\r\n[other]\r\nz=9\r\n", "s", "1"},
        OpenBracketCase{"loneBracketLastBeforeHeader", "[s]\n[\n[other]\nz=9\n", "s", ""},
        OpenBracketCase{"onlyBracketIsTrailByte", "[s]\n[" + kTrail5D + "\nk=1\n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"onlyBracketIsUnmappedTrailByte", "[s]\n[a\xA1\x5D b\nk=1\n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"bracketLineWithEquals", "[s]\n[x=1\nk=1\n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"noSectionYet", "[broken\n[s]\nk=1\n[other]\nz=9\n", "s", "1"},
        OpenBracketCase{"newSection", "[s]\n[broken\nk=1\n[other]\nz=9\n", "fresh", ""},
        OpenBracketCase{"bracketLineAtEndOfFile", "[other]\nz=9\n[s]\nk=1\n[", "s", "1"}),
    [](const ::testing::TestParamInfo<OpenBracketCase>& info) { return std::string(info.param.name); });
