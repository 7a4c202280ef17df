#include "common/page_archive.h"

#include "common/failure_log.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/posix_file.h"
#include "common/text.h"

#include <libdeflate.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvel {

namespace {

// Inflated bytes go to disk in blocks of this size.
constexpr unsigned kBlockSize = 16 * 1024;
// Bit 11 of an entry's flag: the name is UTF-8; otherwise it is in the archiver's code page (GBK).
constexpr unsigned long kUtf8NameFlag = 1UL << 11;
constexpr unsigned long kDosReadOnly = 0x01;
// Upper byte of "version made by": hosts whose external attributes carry a Unix mode in the high 16 bits.
constexpr unsigned kHostUnix = 3;
constexpr unsigned kHostMacOsX = 19;

// An entry larger than this is not read into memory: a page image is a few hundred kilobytes.
constexpr ZPOS64_T kMaxEntryInMemory = 64ULL * 1024 * 1024;

// minizip's file functions over bytes in memory: read-only, one position per open stream.
struct MemoryStream {
    std::span<const unsigned char> bytes;
    ZPOS64_T position = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return new (std::nothrow) MemoryStream{*static_cast<const std::span<const unsigned char>*>(opaque), 0};
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<MemoryStream*>(stream);
    const ZPOS64_T count = std::min<ZPOS64_T>(size, memory->bytes.size() - memory->position);
    std::memcpy(buffer, memory->bytes.data() + memory->position, static_cast<std::size_t>(count));
    memory->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) {
    return static_cast<MemoryStream*>(stream)->position;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<MemoryStream*>(stream);
    const ZPOS64_T size = memory->bytes.size();
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = memory->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > size - base) return -1;
    memory->position = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream) {
    delete static_cast<MemoryStream*>(stream);
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf) {
    return 0;
}

// minizip opens the archive through the guarded open, so that a FIFO in its place is refused at once; the
// reading, seeking and closing are minizip's own stdio functions on the stream made here.
voidpf ZCALLBACK openArchiveStream(voidpf, const void* filename, int) {
    detail::ReadableFile file = detail::openForReading(static_cast<const char*>(filename));
    if (!file.fd.valid()) return nullptr;
    std::FILE* stream = ::fdopen(file.fd.get(), "rb");
    if (stream) file.fd.release();
    return stream;
}

unzFile openArchive(const std::filesystem::path& path) {
    zlib_filefunc64_def functions{};
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = openArchiveStream;
    return unzOpen2_64(path.c_str(), &functions);
}

class Archive {
  public:
    explicit Archive(const std::filesystem::path& path) : m_file(openArchive(path)) {}
    // The bytes must outlive the object.
    explicit Archive(std::span<const unsigned char> bytes) : m_bytes(bytes) {
        zlib_filefunc64_def functions{};
        functions.zopen64_file = memoryOpen;
        functions.zread_file = memoryRead;
        functions.zwrite_file = memoryWrite;
        functions.ztell64_file = memoryTell;
        functions.zseek64_file = memorySeek;
        functions.zclose_file = memoryClose;
        functions.zerror_file = memoryError;
        functions.opaque = &m_bytes;
        m_file = unzOpen2_64("in memory", &functions);
    }
    ~Archive() {
        if (m_file) unzClose(m_file);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    unzFile get() const { return m_file; }

  private:
    std::span<const unsigned char> m_bytes;
    unzFile m_file = nullptr;
};

// The entry opened for reading; closing it is where minizip reports a CRC mismatch.
class OpenEntry {
  public:
    explicit OpenEntry(unzFile file) : m_file(file), m_open(unzOpenCurrentFile(file) == UNZ_OK) {}
    ~OpenEntry() {
        if (m_open) unzCloseCurrentFile(m_file);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    bool isOpen() const { return m_open; }
    bool closeCheckingCrc() {
        m_open = false;
        return unzCloseCurrentFile(m_file) == UNZ_OK;
    }

  private:
    unzFile m_file = nullptr;
    bool m_open = false;
};

constexpr std::array<unsigned char, 4> kLocalHeader{0x50, 0x4B, 0x03, 0x04};

bool beginsWithLocalHeader(const std::filesystem::path& archive) {
    const detail::ReadableFile file = detail::openForReading(archive);
    if (!file.fd.valid()) return false;
    std::array<unsigned char, 4> head{};
    const ssize_t got = ::read(file.fd.get(), head.data(), head.size());
    return got == 4 && head == kLocalHeader;
}

bool beginsWithLocalHeader(std::span<const unsigned char> archive) {
    return archive.size() >= kLocalHeader.size() &&
           std::equal(kLocalHeader.begin(), kLocalHeader.end(), archive.begin());
}

// Where the entries are read from: the archive file, or its bytes in memory while the file is being written.
struct ArchiveSource {
    std::filesystem::path path; // names the archive in the failure log
    std::optional<std::span<const unsigned char>> bytes;
    // Called before an entry is renamed over path itself, so that the entry, stored later, wins as it did
    // when the file was written first.
    std::function<void()> awaitPathWritten;
};

std::unique_ptr<Archive> openSource(const ArchiveSource& source) {
    if (source.bytes) return std::make_unique<Archive>(*source.bytes);
    return std::make_unique<Archive>(source.path);
}

// An entry name split into the folder levels below the target folder. Empty when the name is not
// confined to the target folder (absolute, drive letter, "..") or names nothing.
struct EntryName {
    std::vector<std::string> parts;
    bool isFolder = false;
};

EntryName confinedEntryName(std::string_view raw, bool isUtf8) {
    // GBK names are converted before splitting: a GBK trail byte may be 0x5C.
    std::string name = isUtf8 ? std::string(raw) : gbkToUtf8(raw);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    EntryName entry;
    if (name.empty() || name.find('\0') != std::string::npos || name.front() == '/') return entry;
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter) return entry;
    entry.isFolder = name.back() == '/';
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") entry.parts.push_back(part);
        start = end + 1;
    }
    return entry;
}

enum class FolderResult { Ready, NotConfined, Failed };

// Creates the levels below base that are missing. A level that exists as a symbolic link is not followed,
// so nothing is written outside base.
FolderResult ensureFolders(const std::filesystem::path& base, const std::vector<std::string>& parts,
                           std::size_t count) {
    std::filesystem::path folder = base;
    for (std::size_t i = 0; i < count; ++i) {
        folder /= parts[i];
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) {
            if (errno != ENOENT) return FolderResult::Failed;
            if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return FolderResult::Failed;
            if (::lstat(folder.c_str(), &info) != 0) return FolderResult::Failed;
        }
        if (S_ISLNK(info.st_mode)) return FolderResult::NotConfined;
        if (!S_ISDIR(info.st_mode)) return FolderResult::Failed;
    }
    return FolderResult::Ready;
}

// The entry's time is local time with the full year and a 0-based month.
timespec entryTime(const tm_unz& date) {
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    timespec result{};
    if (seconds == static_cast<std::time_t>(-1)) {
        result.tv_nsec = UTIME_OMIT;
        return result;
    }
    result.tv_sec = seconds;
    return result;
}

// The permission bits an unpacked file is created with; the process umask then applies. Archives made on
// Unix carry them (the file type is ignored: a symbolic link, a device or a FIFO entry becomes a regular
// file holding the entry's data; set-id and sticky bits are never restored); others carry DOS attributes,
// of which only read-only has a meaning here. Others never get write access, whatever the archive says.
mode_t entryMode(const unz_file_info64& info) {
    constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
    mode_t mode = 0666;
    const unsigned host = static_cast<unsigned>(info.version >> 8);
    const mode_t unixPermissions = static_cast<mode_t>((info.external_fa >> 16) & 0777);
    if ((host == kHostUnix || host == kHostMacOsX) && unixPermissions != 0)
        mode = unixPermissions;
    else if (info.external_fa & kDosReadOnly)
        mode &= ~kWriteBits;
    return mode & ~static_cast<mode_t>(S_IWOTH);
}

// Plain deflated entries of a page image's size are inflated whole by libdeflate, in about half zlib's time;
// stored, encrypted or huge ones go through minizip.
bool inflatesWhole(const unz_file_info64& info) {
    constexpr unsigned long kEncrypted = 0x01;
    return info.compression_method == Z_DEFLATED && !(info.flag & kEncrypted) &&
           info.compressed_size <= kMaxEntryInMemory && info.uncompressed_size <= kMaxEntryInMemory;
}

// Where the current entry's compressed bytes begin, once minizip has checked its local header.
std::optional<ZPOS64_T> compressedStart(unzFile zip) {
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return std::nullopt;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(zip);
    unzCloseCurrentFile(zip);
    return start;
}

// The current entry's compressed bytes within the archive in memory.
std::optional<std::span<const unsigned char>> compressedBytes(unzFile zip, const unz_file_info64& info,
                                                              std::span<const unsigned char> archive) {
    const std::optional<ZPOS64_T> start = compressedStart(zip);
    const ZPOS64_T size = info.compressed_size;
    if (!start || *start > archive.size() || size > archive.size() - *start) return std::nullopt;
    return archive.subspan(static_cast<std::size_t>(*start), static_cast<std::size_t>(size));
}

// Inflates a whole entry into out; false unless it gives exactly the recorded length and CRC.
bool inflateWhole(libdeflate_decompressor* inflater, std::span<const unsigned char> compressed,
                  const unz_file_info64& info, Bytes& out) {
    out.resize(static_cast<std::size_t>(info.uncompressed_size));
    // Without a place for the length libdeflate takes only a stream of exactly the recorded length.
    return libdeflate_deflate_decompress(inflater, compressed.data(), compressed.size(), out.data(),
                                         out.size(), nullptr) == LIBDEFLATE_SUCCESS &&
           libdeflate_crc32(0, out.data(), out.size()) == info.crc;
}

// One thread's reader of the entries: its own minizip handle (handles are not shared between threads) and
// libdeflate, which inflates a whole deflated entry at once in about half zlib's time.
class EntryReader {
  public:
    explicit EntryReader(const ArchiveSource& source)
        : m_source(source), m_zip(openSource(source)), m_inflater(libdeflate_alloc_decompressor()),
          m_block(kBlockSize) {
        if (!source.bytes) m_file = detail::openForReading(source.path).fd;
    }
    ~EntryReader() {
        if (m_inflater) libdeflate_free_decompressor(m_inflater);
    }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    unzFile zip() const { return m_zip->get(); }

    // Inflates the current entry into temp, checks it against the entry's CRC and length. False when the
    // entry is damaged or the file cannot be written.
    bool inflateInto(const unz_file_info64& info, detail::ReplacementFile& temp) {
        if (!temp.valid()) return false;
        return m_inflater && inflatesWhole(info) ? writeWhole(info, temp) : inflateInBlocks(info, temp);
    }

  private:
    // The entry's compressed bytes: a view into the archive in memory, or read from the file.
    std::optional<std::span<const unsigned char>> entryBytes(const unz_file_info64& info) {
        if (m_source.bytes) return compressedBytes(zip(), info, *m_source.bytes);
        const std::optional<ZPOS64_T> start = compressedStart(zip());
        if (!start) return std::nullopt;
        m_compressed.resize(static_cast<std::size_t>(info.compressed_size));
        std::size_t total = 0;
        while (total < m_compressed.size()) {
            const ssize_t got = ::pread(m_file.get(), m_compressed.data() + total,
                                        m_compressed.size() - total, static_cast<off_t>(*start + total));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            total += static_cast<std::size_t>(got);
        }
        return std::span<const unsigned char>(m_compressed);
    }

    bool writeWhole(const unz_file_info64& info, detail::ReplacementFile& temp) {
        const std::optional<std::span<const unsigned char>> compressed = entryBytes(info);
        return compressed && inflateWhole(m_inflater, *compressed, info, m_inflated) &&
               detail::writeAll(temp.fd(), m_inflated.data(), m_inflated.size());
    }

    bool inflateInBlocks(const unz_file_info64& info, detail::ReplacementFile& temp) {
        OpenEntry entry(zip());
        if (!entry.isOpen()) return false;
        ZPOS64_T total = 0;
        for (;;) {
            const int got = unzReadCurrentFile(zip(), m_block.data(), kBlockSize);
            if (got < 0) return false;
            if (got == 0) break;
            if (!detail::writeAll(temp.fd(), m_block.data(), static_cast<std::size_t>(got))) return false;
            total += static_cast<ZPOS64_T>(got);
        }
        // A stream that ends early passes minizip's CRC check, which only runs once every byte was read.
        return entry.closeCheckingCrc() && total == info.uncompressed_size;
    }

    const ArchiveSource& m_source;
    std::unique_ptr<Archive> m_zip;
    detail::UniqueFd m_file;
    libdeflate_decompressor* m_inflater = nullptr;
    std::vector<unsigned char> m_block;
    Bytes m_compressed;
    Bytes m_inflated;
};

// Inflates the current entry into temp, the hidden twin of its target, and gives it the entry's time.
bool inflateEntry(EntryReader& reader, const unz_file_info64& info, detail::ReplacementFile& temp) {
    if (!reader.inflateInto(info, temp)) return false;
    const timespec modified = entryTime(info.tmu_date);
    const std::array<timespec, 2> times{modified, modified};
    ::futimens(temp.fd(), times.data());
    return true;
}

// Renames the inflated twin over the target.
bool commitEntry(const std::filesystem::path& target, detail::ReplacementFile& temp) {
    // A read-only image of an earlier run must not block its replacement.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR))
        ::chmod(target.c_str(), existing.st_mode | S_IWUSR);
    return temp.commit();
}

// A file entry to write: where it lies in the archive and where it goes.
struct FileJob {
    unz64_file_pos position{};
    unz_file_info64 info{};
    std::filesystem::path target;
};

// Writes the jobs in their order, each inflated by one of up to `workers` threads; the calling thread takes
// part. Files are committed strictly in order, and none after the first that fails, so the folder goes
// through the same states as with one thread. Gives the first job that failed, jobs.size() when none did.
std::size_t writeFiles(const ArchiveSource& source, const std::vector<FileJob>& jobs, unsigned workers) {
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t nextToCommit = 0;
    std::size_t failedAt = jobs.size(); // the first job that failed; jobs.size(): none
    std::atomic<std::size_t> nextToClaim{0};

    auto work = [&] {
        EntryReader reader(source);
        for (;;) {
            const std::size_t i = nextToClaim.fetch_add(1);
            if (i >= jobs.size()) return;
            const FileJob& job = jobs[i];
            bool skip = false;
            {
                const std::lock_guard lock(mutex);
                skip = failedAt < i;
            }
            std::optional<detail::ReplacementFile> temp;
            bool ok = false;
            if (!skip && reader.zip() && unzGoToFilePos64(reader.zip(), &job.position) == UNZ_OK) {
                temp.emplace(job.target, entryMode(job.info));
                ok = inflateEntry(reader, job.info, *temp);
            }
            std::unique_lock lock(mutex);
            turn.wait(lock, [&] { return nextToCommit == i; });
            if (ok && failedAt > i && source.awaitPathWritten && job.target == source.path)
                source.awaitPathWritten();
            if (failedAt > i && !(ok && commitEntry(job.target, *temp))) failedAt = i;
            ++nextToCommit;
            lock.unlock();
            turn.notify_all();
            // Past a failure every later job is claimed and dropped: each one's turn must still come.
        }
    };

    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>({workers, jobs.size(), std::size_t{kMaxUnpackWorkers}});
    for (std::size_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to spare: fewer hands do the same work
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return failedAt;
}

// The current entry's info and stored name; false when minizip cannot give them.
bool currentEntry(unzFile zip, unz_file_info64& info, std::string& name) {
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    name.assign(info.size_filename, '\0');
    return name.empty() || unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()),
                                                   nullptr, 0, nullptr, 0) == UNZ_OK;
}

UnzipResult unzipFrom(const ArchiveSource& source, const std::filesystem::path& folder, unsigned workers) {
    const auto failed = [&](std::string_view why) {
        logFailure(FailureArea::Unpack, "unpacking " + source.path.string() + " into " + folder.string() +
                                            " stopped: " + std::string(why));
        return UnzipResult::Failed;
    };
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) return failed("the folder cannot be made: " + error.message());
        if (!std::filesystem::is_directory(folder, error)) return failed("the folder cannot be made");
    }
    if (!(source.bytes ? beginsWithLocalHeader(*source.bytes) : beginsWithLocalHeader(source.path)))
        return failed("not a ZIP archive");

    const std::unique_ptr<Archive> archive = openSource(source);
    Archive& zip = *archive;
    if (!zip.get()) return failed("the archive cannot be opened");

    // The entries are looked at in stored order first: folders are made and the file entries listed up to
    // the first one that cannot be read; then the files are written.
    std::vector<FileJob> jobs;
    std::string listingStop; // why the listing ended before the end of the list; empty when it did not
    std::string name;
    int step = unzGoToFirstFile(zip.get());
    for (; step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        if (!currentEntry(zip.get(), info, name)) {
            listingStop = "an entry of the list cannot be read";
            break;
        }
        const EntryName entry = confinedEntryName(name, (info.flag & kUtf8NameFlag) != 0);
        if (entry.parts.empty())
            continue; // never written: it would land outside the folder, or it names the folder itself
        const std::size_t folderLevels = entry.isFolder ? entry.parts.size() : entry.parts.size() - 1;
        const FolderResult folders = ensureFolders(folder, entry.parts, folderLevels);
        if (folders == FolderResult::NotConfined) continue;
        if (folders == FolderResult::Failed) {
            listingStop = "a folder for an entry cannot be made";
            break;
        }
        if (entry.isFolder) continue;

        FileJob job;
        job.info = info;
        job.target = folder;
        for (const std::string& part : entry.parts)
            job.target /= part;
        if (unzGetFilePos64(zip.get(), &job.position) != UNZ_OK) {
            listingStop = "an entry of the list cannot be found";
            break;
        }
        jobs.push_back(std::move(job));
    }
    if (listingStop.empty() && step != UNZ_END_OF_LIST_OF_FILE)
        listingStop = "the list of entries is damaged";
    // Of the two, the failed file comes first in stored order: the listing stopped after every listed job.
    const std::size_t failedJob = writeFiles(source, jobs, workers);
    if (failedJob < jobs.size())
        return failed(jobs[failedJob].target.string() + " is damaged or cannot be written");
    if (!listingStop.empty()) return failed(listingStop);
    return UnzipResult::Done;
}

} // namespace

UnzipResult unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                         unsigned workers) {
    std::error_code error;
    if (!std::filesystem::exists(archive, error)) return UnzipResult::Missing;
    return unzipFrom(ArchiveSource{archive, std::nullopt, {}}, folder, workers);
}

void unpackPageArchive(std::span<const unsigned char> archiveBytes, unsigned workers) {
    const std::filesystem::path archive = contentPath("\\book_pic\\allpic.zip");
    const std::filesystem::path folder = contentPath("\\book_pic\\");
    std::promise<void> written;
    const std::shared_future<void> writtenFuture = written.get_future().share();
    const auto write = [&] {
        if (!writeWholeFile(archive, archiveBytes)) {
            logFailure(FailureArea::Unpack, "cannot write the page archive to " + archive.string() + ": " +
                                                std::error_code(errno, std::generic_category()).message());
        }
        written.set_value();
    };
    // Without a book_pic folder the write fails and nothing is created.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        write();
        return;
    }
    // The file is written on its own thread while the entries are inflated from the same bytes; reading them
    // back from the file would only wait for the write.
    std::thread writer;
    try {
        writer = std::thread(write);
    } catch (const std::system_error&) {
        write(); // no thread to spare: written first, as a single thread would
    }
    unzipFrom(ArchiveSource{archive, archiveBytes, [&writtenFuture] { writtenFuture.wait(); }}, folder,
              workers);
    if (writer.joinable()) writer.join();
}

Bytes readArchiveEntry(std::span<const unsigned char> archive, std::string_view fileName) {
    if (archive.empty() || fileName.empty()) return {};
    Archive zip(archive);
    if (!zip.get()) return {};

    // The unpack writes entries in stored order, so of two entries with one name the later one is what
    // lies on disk; the same one is read here.
    bool found = false;
    unz64_file_pos position{};
    std::string name;
    for (int step = unzGoToFirstFile(zip.get()); step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
        unz_file_info64 info{};
        if (!currentEntry(zip.get(), info, name)) return {};
        const EntryName entry = confinedEntryName(name, (info.flag & kUtf8NameFlag) != 0);
        if (!entry.isFolder && entry.parts.size() == 1 && entry.parts.front() == fileName)
            found = unzGetFilePos64(zip.get(), &position) == UNZ_OK;
    }
    if (!found || unzGoToFilePos64(zip.get(), &position) != UNZ_OK) return {};

    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMaxEntryInMemory)
        return {};
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        inflatesWhole(info) ? libdeflate_alloc_decompressor() : nullptr, libdeflate_free_decompressor);
    if (inflater) {
        const std::optional<std::span<const unsigned char>> compressed =
            compressedBytes(zip.get(), info, archive);
        Bytes bytes;
        return compressed && inflateWhole(inflater.get(), *compressed, info, bytes) ? bytes : Bytes{};
    }
    Bytes bytes(static_cast<std::size_t>(info.uncompressed_size));
    OpenEntry open(zip.get());
    if (!open.isOpen()) return {};
    std::size_t total = 0;
    while (total < bytes.size()) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - total, kBlockSize));
        const int got = unzReadCurrentFile(zip.get(), bytes.data() + total, chunk);
        if (got <= 0) return {};
        total += static_cast<std::size_t>(got);
    }
    // Reading one byte more tells a stream longer than its recorded size; the close checks the CRC.
    unsigned char extra = 0;
    if (unzReadCurrentFile(zip.get(), &extra, 1) != 0 || !open.closeCheckingCrc()) return {};
    return bytes;
}

void releaseMappedArchive(std::span<const unsigned char> archive) {
    if (archive.empty()) return;
    // Whole pages inside the archive only: the pages at its two ends may hold other data. The mapping is
    // never written, so dropping its pages loses nothing.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(archive.data());
    const std::uintptr_t end = begin + archive.size();
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace zorvel
