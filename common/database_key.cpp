/*
 * Derives a database key from a password and the salt at the start of the file, and can run that
 * derivation ahead of time on one worker thread whose result sits in a process-wide slot.
 * DatabaseKeyPrefetch fills the slot and starts the worker. takePrefetchedDatabaseKey waits on the
 * slot's condition variable until the worker is done, then hands the key out once when the file
 * and password match. The prefetch's destructor joins the worker and clears the slot. Every flag
 * and the key are read and written under the slot's mutex; the worker reads file and password
 * without it.
 */
#include "common/database_key.h"

#include "common/posix_file.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace zorvel {

namespace {

// SQLCipher 3's defaults, which the installed library keeps: PBKDF2-HMAC-SHA1, 64,000 rounds.
constexpr int kKdfIterations = 64000;

// OPENSSL_cleanse overwrites the bytes before the clear, because clear() alone leaves the
// password's bytes in the string's buffer.
void wipe(std::string& secret) {
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

// The one prefetch of the process: what it derives for, and the key once derived.
struct PrefetchSlot {
    std::mutex mutex;
    std::condition_variable derived;
    bool active = false;  // a prefetch lives
    bool working = false; // its worker has not finished
    // Set by takePrefetchedDatabaseKey when it hands out the key, and read back through
    // DatabaseKeyPrefetch::taken.
    bool taken = false;
    std::filesystem::path file;
    std::string password;
    // Null until the worker stores its result, and null again once the key is taken; it also stays
    // null when derivation failed.
    std::unique_ptr<DerivedDatabaseKey> key;

    void clear() {
        active = false;
        working = false;
        taken = false;
        file.clear();
        wipe(password);
        key.reset();
    }
};

// A function-local static is initialised once, on first use, even with several threads, and it
// outlives every prefetch and worker that refers to it.
PrefetchSlot& prefetchSlot() {
    static PrefetchSlot slot;
    return slot;
}

} // namespace

DerivedDatabaseKey::~DerivedDatabaseKey() {
    // Only the key is cleansed; the salt is a copy of the file's first bytes.
    OPENSSL_cleanse(key.data(), key.size());
}

bool readDatabaseSalt(const std::filesystem::path& file,
                      std::array<unsigned char, kDatabaseSaltBytes>& salt) {
    const detail::ReadableFile readable = detail::openForReading(file);
    // The size check turns down a file shorter than the salt before any read.
    if (!readable.fd.valid() || readable.size < salt.size()) return false;
    std::size_t done = 0;
    while (done < salt.size()) {
        // pread at offset done does not depend on the file position; the loop finishes short
        // reads, retries on EINTR, and fails on end of file or any other error.
        const ssize_t got =
            ::pread(readable.fd.get(), salt.data() + done, salt.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::unique_ptr<DerivedDatabaseKey> deriveDatabaseKey(const std::filesystem::path& file,
                                                      std::string_view password) {
    if (password.empty()) return nullptr;
    auto derived = std::make_unique<DerivedDatabaseKey>();
    if (!readDatabaseSalt(file, derived->salt)) return nullptr;
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), derived->salt.data(),
                               static_cast<int>(derived->salt.size()), kKdfIterations,
                               static_cast<int>(derived->key.size()), derived->key.data()) != 1)
        return nullptr;
    return derived;
}

DatabaseKeyPrefetch::DatabaseKeyPrefetch(std::filesystem::path file, Text password) {
    PrefetchSlot& slot = prefetchSlot();
    {
        const std::lock_guard lock(slot.mutex);
        // A second prefetch wipes its own password and leaves m_registered false, so its wait,
        // taken and destructor never touch the first one's slot.
        if (slot.active) {
            wipe(password);
            return;
        }
        slot.active = true;
        slot.working = true;
        slot.file = std::move(file);
        slot.password = std::move(password);
    }
    // The file and password are not changed while the worker runs: only clear() changes them, after the join.
    try {
        // The derivation runs without the lock, so a concurrent take can compare the file
        // meanwhile; the result is then published, working is cleared and waiters are woken, all
        // under the lock.
        m_thread = std::thread([&slot] {
            std::unique_ptr<DerivedDatabaseKey> key = deriveDatabaseKey(slot.file, slot.password);
            const std::lock_guard lock(slot.mutex);
            slot.key = std::move(key);
            slot.working = false;
            slot.derived.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: nothing is derived, and an open waiting for the key would wait for ever.
        const std::lock_guard lock(slot.mutex);
        slot.clear();
        return;
    }
    // Set only once the thread exists, so only the owner of the slot joins the worker and clears
    // the slot.
    m_registered = true;
}

DatabaseKeyPrefetch::~DatabaseKeyPrefetch() {
    if (!m_registered) return;
    if (m_thread.joinable()) m_thread.join();
    PrefetchSlot& slot = prefetchSlot();
    const std::lock_guard lock(slot.mutex);
    slot.clear();
}

void DatabaseKeyPrefetch::wait() const {
    if (!m_registered) return;
    PrefetchSlot& slot = prefetchSlot();
    std::unique_lock lock(slot.mutex);
    // The predicate returns at once when the worker is already done, and it also covers spurious
    // wakeups.
    slot.derived.wait(lock, [&slot] { return !slot.working; });
}

bool DatabaseKeyPrefetch::taken() const {
    PrefetchSlot& slot = prefetchSlot();
    const std::lock_guard lock(slot.mutex);
    return m_registered && slot.taken;
}

std::unique_ptr<DerivedDatabaseKey> takePrefetchedDatabaseKey(const std::filesystem::path& file,
                                                              std::string_view password) {
    PrefetchSlot& slot = prefetchSlot();
    std::unique_lock lock(slot.mutex);
    // The file is compared before waiting, so an open of another file never waits for the worker.
    if (!slot.active || slot.file != file) return nullptr;
    slot.derived.wait(lock, [&slot] { return !slot.working; });
    // Null also when derivation failed; on a password mismatch the key stays in the slot.
    if (!slot.key || slot.password != password) return nullptr;
    slot.taken = true;
    // Moving out leaves slot.key null, so a repeated call with the same file and password gets
    // null.
    return std::move(slot.key);
}

} // namespace zorvel
