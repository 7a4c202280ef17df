#pragma once
// The key of a database, derived ahead of its open. SQLCipher turns a password into the key with 64,000
// rounds of PBKDF2-HMAC-SHA1 over the salt in the file's first 16 bytes, on every open: 60-90 ms, the
// largest single step of the player's start. The player derives the key on a worker while its splash
// leaves the machine idle; the open then keys the file with the key itself. The key lives in memory only:
// never logged, never written, wiped once it is no longer needed.

#include "common/text.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

namespace zorvel {

inline constexpr std::size_t kDatabaseSaltBytes = 16;
inline constexpr std::size_t kDatabaseKeyBytes = 32;

// A key derived for one database file, with the salt it was derived over. Wiped when destroyed.
struct DerivedDatabaseKey {
    DerivedDatabaseKey() = default;
    ~DerivedDatabaseKey();
    DerivedDatabaseKey(const DerivedDatabaseKey&) = delete;
    DerivedDatabaseKey& operator=(const DerivedDatabaseKey&) = delete;

    std::array<unsigned char, kDatabaseSaltBytes> salt{};
    std::array<unsigned char, kDatabaseKeyBytes> key{};
};

// The file's salt: its first 16 bytes, read without waiting (see openForReading). False when the file is
// missing, not a regular file or shorter than that.
bool readDatabaseSalt(const std::filesystem::path& file, std::array<unsigned char, kDatabaseSaltBytes>& salt);

// The key SQLCipher derives from the password for the file as it is now. Null for an empty password (the
// file then opens unkeyed) and when the salt cannot be read.
std::unique_ptr<DerivedDatabaseKey> deriveDatabaseKey(const std::filesystem::path& file,
                                                      std::string_view password);

// Derives the key for one file and password on a worker of its own. Connection::open of that file with
// that password takes the key, waiting for the worker when it is still at work, and falls back to the
// password when the key does not open the file. One prefetch at a time: a second one made while the first
// lives, or one that gets no thread, derives nothing. Destroying it joins the worker and wipes a key that was
// not taken.
class DatabaseKeyPrefetch {
  public:
    DatabaseKeyPrefetch(std::filesystem::path file, Text password);
    ~DatabaseKeyPrefetch();
    DatabaseKeyPrefetch(const DatabaseKeyPrefetch&) = delete;
    DatabaseKeyPrefetch& operator=(const DatabaseKeyPrefetch&) = delete;

    // Waits until the worker has finished, with a key or without.
    void wait() const;
    // True once an open has taken the key.
    bool taken() const;

  private:
    std::thread m_thread;
    bool m_registered = false;
};

// For Connection::open: the prefetched key when one is (being) derived for exactly this file and password;
// null otherwise. A key is handed out once.
std::unique_ptr<DerivedDatabaseKey> takePrefetchedDatabaseKey(const std::filesystem::path& file,
                                                              std::string_view password);

} // namespace zorvel
