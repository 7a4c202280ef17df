#include "common/ini.h"

#include "common/failure_log.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/posix_file.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {

namespace {

// A read gives at most this many bytes: the value buffer is 10240 bytes including its terminating zero.
constexpr std::size_t kMaxValueBytes = 10239;

// Bytes that are not part of a valid, round-tripping GBK character are carried through UTF-8 as the code
// points U+10FF00 + byte (plane 16, which GBK never produces), so any file survives decode + encode intact.
constexpr std::uint32_t kEscapeBase = 0x10FF00;

bool isGbkLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at pos; gives 0xFFFFFFFF and a length of 1 for a malformed byte.
std::uint32_t readUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[pos]);
    length = 1;
    std::uint32_t cp = 0;
    std::size_t need = 0;
    if (c < 0x80) {
        return c;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        cp = c & 0x1F;
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        cp = c & 0x0F;
        need = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
        cp = c & 0x07;
        need = 3;
    } else {
        return 0xFFFFFFFFu;
    }
    if (pos + need >= text.size()) {
        return 0xFFFFFFFFu;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto t = static_cast<unsigned char>(text[pos + i]);
        if ((t & 0xC0) != 0x80) {
            return 0xFFFFFFFFu;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    length = need + 1;
    return cp;
}

// GBK double-byte characters that convert to Unicode and back to the same two bytes.
class GbkTable {
  public:
    static const GbkTable& instance() {
        static const GbkTable table;
        return table;
    }

    std::uint32_t decode(unsigned char lead, unsigned char trail) const {
        return m_decode[lead << 8 | trail];
    }
    std::optional<std::uint16_t> encode(std::uint32_t cp) const {
        const auto it = m_encode.find(cp);
        if (it == m_encode.end()) {
            return std::nullopt;
        }
        return it->second;
    }

  private:
    GbkTable() : m_decode(0x10000, 0) {
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) {
                    continue;
                }
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const std::string utf8 = gbkToUtf8(std::string_view(pair, 2));
                if (utf8.empty() || utf8 == "?") {
                    continue;
                }
                std::size_t length = 0;
                const std::uint32_t cp = readUtf8(utf8, 0, length);
                if (cp == 0xFFFFFFFFu || length != utf8.size() || cp < 0x80 ||
                    utf8ToGbk(utf8) != std::string_view(pair, 2)) {
                    continue;
                }
                m_decode[lead << 8 | trail] = cp;
                m_encode.emplace(cp, static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
    }

    std::vector<std::uint32_t> m_decode;
    std::unordered_map<std::uint32_t, std::uint16_t> m_encode;
};

// GBK bytes to UTF-8, reversibly (see kEscapeBase); the zero byte is escaped too, so that no line holds one.
std::string decodeLossless(std::string_view gbk) {
    const GbkTable& table = GbkTable::instance();
    std::string out;
    out.reserve(gbk.size() * 3 / 2 + 16);
    for (std::size_t i = 0; i < gbk.size();) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        if (c != 0 && c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (isGbkLead(c) && i + 1 < gbk.size()) {
            const auto trail = static_cast<unsigned char>(gbk[i + 1]);
            const std::uint32_t cp = table.decode(c, trail);
            if (cp != 0) {
                appendUtf8(out, cp);
                i += 2;
                continue;
            }
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                // A double-byte character without a mapping (user-defined areas): its trail byte is part of
                // the character, so it is escaped too, never left as a '[', ']' or letter of its own.
                appendUtf8(out, kEscapeBase + c);
                appendUtf8(out, kEscapeBase + trail);
                i += 2;
                continue;
            }
        }
        appendUtf8(out, kEscapeBase + c);
        ++i;
    }
    return out;
}

Text encodeLossless(std::string_view utf8) {
    const GbkTable& table = GbkTable::instance();
    Text out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        const std::uint32_t cp = readUtf8(utf8, i, length);
        i += length;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp >= kEscapeBase && cp <= kEscapeBase + 0xFF) {
            out += static_cast<char>(cp - kEscapeBase);
        } else if (const auto gbk = table.encode(cp)) {
            out += static_cast<char>(*gbk >> 8);
            out += static_cast<char>(*gbk & 0xFF);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string_view skipLeadingControls(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) {
        ++i;
    }
    return text.substr(i);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimTrailingSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Section and key names as the file compares them: leading controls and blanks skipped, trailing blanks
// dropped (classify drops them from the names in the file too).
std::string_view normalisedName(std::string_view name) {
    return trimTrailingSpaces(skipLeadingControls(name));
}

bool sameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::filesystem::path normalisedFile(const std::filesystem::path& file) {
    return std::filesystem::path(std::string(skipLeadingControls(file.native())));
}

// The file's bytes by the guarded read: a FIFO or device in its place is refused at once.
ReadResult readFileText(const std::filesystem::path& file, std::string& text) {
    Bytes bytes;
    const ReadResult result = readFile(file, bytes);
    text.assign(bytes.begin(), bytes.end());
    return result;
}

// Replaces file by a temporary file of the same folder, so that a crash leaves either the old or the new
// file, never a half-written one.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, const struct stat* existing) {
    detail::ReplacementFile replacement(file);
    if (!replacement.valid()) {
        return false;
    }
    const int fd = replacement.fd();
    bool ok = detail::writeAll(fd, bytes);
    if (ok && existing) {
        ok = ::fchmod(fd, existing->st_mode & 07777) == 0;
    }
    return ok && ::fsync(fd) == 0 && replacement.commit();
}

struct Line {
    std::string content; // without its line end
    std::string end;     // "\r\n", "\n", "\r" or "" for a last line without one
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) {
            lines.push_back({std::string(text.substr(pos)), {}});
            break;
        }
        std::size_t next = stop + 1;
        if (text[stop] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        lines.push_back(
            {std::string(text.substr(pos, stop - pos)), std::string(text.substr(stop, next - stop))});
        pos = next;
    }
    return lines;
}

enum class LineKind { Other = 0, Section = 1, Key = 2 };

struct ClassifiedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;  // of the section or key, blanks around it dropped
    std::size_t equals = 0; // Key: where its '=' stands
};

// The one reading of a line, shared by the reader and the writer, so that both always agree on the section a
// key belongs to. It sees the lossless UTF-8 form, where no GBK trail byte can pass for '[', ']' or '='.
// Comments start with ';' or '#'. A section header needs its ']' on the same line; a line that opens with '['
// and has none is no header (the keys below it stay in the section before) and is read as any other line.
// A key line needs a '=' after a non-empty name.
ClassifiedLine classify(std::string_view line) {
    ClassifiedLine result;
    std::size_t p = 0;
    while (p < line.size() && isSpace(line[p])) {
        ++p;
    }
    if (p == line.size() || line[p] == ';' || line[p] == '#') {
        return result;
    }
    if (line[p] == '[') {
        const std::size_t close = line.find(']', p + 1);
        if (close != std::string_view::npos) {
            std::size_t start = p + 1;
            while (start < close && isSpace(line[start])) {
                ++start;
            }
            result.kind = LineKind::Section;
            result.name = trimTrailingSpaces(line.substr(start, close - start));
            return result;
        }
    }
    const std::size_t equals = line.find('=', p);
    if (equals == std::string_view::npos || equals == p) {
        return result;
    }
    result.kind = LineKind::Key;
    result.name = trimTrailingSpaces(line.substr(p, equals - p));
    result.equals = equals;
    return result;
}

// The value of a key line as the profile functions give it: blanks around it dropped, then one pair of
// matching single or double quotes enclosing it.
std::string_view profileValue(std::string_view line, std::size_t equals) {
    std::string_view value = trimTrailingSpaces(line.substr(equals + 1));
    while (!value.empty() && isSpace(value.front())) {
        value.remove_prefix(1);
    }
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// The first line of key in a section of that name, in file order: a repeated key gives its first value, and
// a repeated section is searched in its first occurrence first.
std::optional<std::string> findValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const Line& line : splitLines(text)) {
        const ClassifiedLine classified = classify(line.content);
        if (classified.kind == LineKind::Section) {
            inSection = sameNameNoCase(classified.name, section);
        } else if (classified.kind == LineKind::Key && inSection && sameNameNoCase(classified.name, key)) {
            return std::string(profileValue(line.content, classified.equals));
        }
    }
    return std::nullopt;
}

// Writes value under section and key in the UTF-8 form of the file, changing no other line.
std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    std::vector<Line> lines = splitLines(text);
    std::string lineEnd = "\r\n";
    for (const Line& line : lines) {
        if (!line.end.empty()) {
            lineEnd = line.end;
            break;
        }
    }

    bool replaced = false;
    bool inSection = false;
    int occurrences = 0; // sections of that name seen so far; a new key goes into the first one
    std::size_t insertAfter = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ClassifiedLine classified = classify(lines[i].content);
        if (classified.kind == LineKind::Section) {
            inSection = sameNameNoCase(classified.name, section);
            if (inSection && ++occurrences == 1) {
                insertAfter = i;
            }
        } else if (classified.kind == LineKind::Key && inSection) {
            if (occurrences == 1) {
                insertAfter = i;
            }
            if (sameNameNoCase(classified.name, key)) {
                // Every line of that key is set, so that a repeated key reads back as this value too.
                lines[i].content = lines[i].content.substr(0, classified.equals + 1) + std::string(value);
                replaced = true;
            }
        }
    }

    const std::string newKeyLine = std::string(key) + "=" + std::string(value);
    if (!replaced) {
        if (occurrences > 0) {
            if (lines[insertAfter].end.empty()) {
                lines[insertAfter].end = lineEnd;
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1,
                         Line{newKeyLine, lineEnd});
        } else {
            if (!lines.empty() && lines.back().end.empty()) {
                lines.back().end = lineEnd;
            }
            lines.push_back({"[" + std::string(section) + "]", lineEnd});
            lines.push_back({newKeyLine, lineEnd});
        }
    }

    std::string out;
    out.reserve(text.size() + newKeyLine.size() + section.size() + 8);
    for (const Line& line : lines) {
        out += line.content;
        out += line.end;
    }
    return out;
}

// A name the file could not give back as it was written is refused.
bool isWritableName(std::string_view name, bool isSection) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (c == '\r' || c == '\n' || c == '\0' || (isSection && c == ']') || (!isSection && c == '=')) {
            return false;
        }
    }
    return isSection || (name.front() != '[' && name.front() != ';' && name.front() != '#');
}

} // namespace

Text readIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    const std::filesystem::path path = normalisedFile(file);
    section = normalisedName(section);
    key = normalisedName(key);
    if (path.empty() || section.empty() || key.empty()) {
        return {};
    }
    std::string bytes;
    if (readFileText(path, bytes) != ReadResult::Read) {
        return {};
    }

    const std::optional<std::string> found =
        findValue(decodeLossless(bytes), decodeLossless(section), decodeLossless(key));
    if (!found) {
        return {};
    }
    // Cut at the last character boundary within the limit, so that no half character is given back.
    return leftWholeCharacters(encodeLossless(*found), kMaxValueBytes);
}

bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value) {
    std::filesystem::path path = normalisedFile(file);
    section = normalisedName(section);
    key = normalisedName(key);
    // Names are checked in their UTF-8 form, where no GBK trail byte can pass for ']' or '='.
    const std::string sectionUtf8 = decodeLossless(section);
    const std::string keyUtf8 = decodeLossless(key);
    const auto refused = [&](std::string_view why) {
        logFailure(FailureArea::Settings, "cannot write " + keyUtf8 + " of [" + sectionUtf8 + "] to " +
                                              file.string() + ": " + std::string(why));
        return false;
    };
    if (path.empty()) {
        return refused("no file named");
    }
    if (!isWritableName(sectionUtf8, true) || !isWritableName(keyUtf8, false)) {
        return refused("a name that could not be read back");
    }
    // A value is one line: what follows a line break (or a zero byte) would otherwise become lines of
    // their own, such as a forged section.
    value = value.substr(0, std::min(value.size(), value.find_first_of(std::string_view("\r\n\0", 3))));

    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path target = std::filesystem::canonical(path, error);
        if (error) {
            return refused(error.message());
        }
        path = target;
    }

    std::string bytes;
    const ReadResult state = readFileText(path, bytes);
    if (state == ReadResult::Refused) {
        return refused("the file cannot be read");
    }
    struct stat existing {};
    const bool exists = state == ReadResult::Read && ::stat(path.c_str(), &existing) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return refused("the file is read-only"); // and stays as it is
    }

    const std::string updated = setValue(decodeLossless(bytes), sectionUtf8, keyUtf8, decodeLossless(value));
    if (!replaceFile(path, encodeLossless(updated), exists ? &existing : nullptr)) {
        return refused(std::error_code(errno, std::generic_category()).message());
    }
    return true;
}

} // namespace zorvel
