#include "common/ini.h"

#include "common/paths.h"
#include "common/posix_file.h"

// The parser sees only our own UTF-8 text, byte for byte: no conversion layer.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // this build of the header keeps its member definitions behind this switch
#include <SimpleIni.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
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

// GBK bytes to UTF-8, reversibly (see kEscapeBase); the zero byte is escaped too, so that the result
// holds no zero for the parser to stop at.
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
// dropped (the parser drops them from the names in the file too).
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

using detail::UniqueFd;

enum class FileState { Missing = 0, Read = 1, Unreadable = 2 };

FileState readFileBytes(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: a FIFO in place of the file must not block the open; regular files ignore it.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileState::Unreadable;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileState::Unreadable;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return FileState::Read;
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

// Classifies a line as the parser that reads the file does (CSimpleIni's rules): comments start with ';'
// or '#', a section line needs its ']', a key line needs a '=' after a non-empty name.
LineKind classify(std::string_view line, std::string_view& name, std::size_t& equalsPos) {
    std::size_t p = 0;
    while (p < line.size() && isSpace(line[p])) {
        ++p;
    }
    if (p == line.size() || line[p] == ';' || line[p] == '#') {
        return LineKind::Other;
    }
    if (line[p] == '[') {
        ++p;
        while (p < line.size() && isSpace(line[p])) {
            ++p;
        }
        const std::size_t close = line.find(']', p);
        if (close == std::string_view::npos) {
            return LineKind::Other;
        }
        name = trimTrailingSpaces(line.substr(p, close - p));
        return LineKind::Section;
    }
    const std::size_t equals = line.find('=', p);
    if (equals == std::string_view::npos || equals == p) {
        return LineKind::Other;
    }
    name = trimTrailingSpaces(line.substr(p, equals - p));
    equalsPos = equals;
    return LineKind::Key;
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
        std::string_view name;
        std::size_t equals = 0;
        const LineKind kind = classify(lines[i].content, name, equals);
        if (kind == LineKind::Section) {
            inSection = sameNameNoCase(name, section);
            if (inSection && ++occurrences == 1) {
                insertAfter = i;
            }
        } else if (kind == LineKind::Key && inSection) {
            if (occurrences == 1) {
                insertAfter = i;
            }
            if (sameNameNoCase(name, key)) {
                // Every line of that key is set, so that the value read back is this one whichever the
                // reader would take.
                lines[i].content = lines[i].content.substr(0, equals + 1) + std::string(value);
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
    if (readFileBytes(path, bytes) != FileState::Read) {
        return {};
    }

    CSimpleIniA ini(false, false, false);
    if (ini.LoadData(decodeLossless(bytes)) < 0) {
        return {};
    }
    const char* found = ini.GetValue(decodeLossless(section).c_str(), decodeLossless(key).c_str(), nullptr);
    if (!found) {
        return {};
    }
    // Cut at the last character boundary within the limit, so that no half character is given back.
    return leftWholeCharacters(encodeLossless(found), kMaxValueBytes);
}

bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value) {
    std::filesystem::path path = normalisedFile(file);
    section = normalisedName(section);
    key = normalisedName(key);
    // Names are checked in their UTF-8 form, where no GBK trail byte can pass for ']' or '='.
    const std::string sectionUtf8 = decodeLossless(section);
    const std::string keyUtf8 = decodeLossless(key);
    if (path.empty() || !isWritableName(sectionUtf8, true) || !isWritableName(keyUtf8, false)) {
        return false;
    }
    // A value is one line: what follows a line break (or a zero byte) would otherwise become lines of
    // their own, such as a forged section.
    value = value.substr(0, std::min(value.size(), value.find_first_of(std::string_view("\r\n\0", 3))));

    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path target = std::filesystem::canonical(path, error);
        if (error) {
            return false;
        }
        path = target;
    }

    std::string bytes;
    const FileState state = readFileBytes(path, bytes);
    if (state == FileState::Unreadable) {
        return false;
    }
    struct stat existing {};
    const bool exists = state == FileState::Read && ::stat(path.c_str(), &existing) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return false; // a read-only file stays as it is
    }

    const std::string updated = setValue(decodeLossless(bytes), sectionUtf8, keyUtf8, decodeLossless(value));
    return replaceFile(path, encodeLossless(updated), exists ? &existing : nullptr);
}

std::filesystem::path settingsFile() {
    return settingsFile(runDirectory());
}

std::filesystem::path settingsFile(const std::filesystem::path& runDir) {
    return contentPath(runDir, utf8ToGbk("\\reg\\配置文件2.ini"));
}

} // namespace zorvel
