/*
 * writeZip creates the archive at path anew, adds the entries in vector order with their fields
 * passed to minizip unchanged, and closes it. A failed step fails the test and returns from
 * writeZip, which can leave the archive incomplete. fileEntry sets only the name and data and
 * keeps the defaults below.
 */
#pragma once
// Archives made by the tests with minizip's writer: entry names as stored bytes, chosen host, flag,
// attributes and method.

#include "common/files.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvel::testing {

constexpr unsigned long kMadeOnDos = 20;             // "version made by": host 0, version 2.0
// The host sits in the high byte of "version made by", with version 20 in the low byte.
constexpr unsigned long kMadeOnUnix = (3 << 8) | 20; // host 3
// Bit 11 of the general-purpose flag marks an entry name as UTF-8.
constexpr unsigned long kUtf8Flag = 1 << 11;

struct ZipEntry {
    std::string name; // bytes as stored in the archive
    Bytes data;
    // makeTime keeps the year as given, 2019 rather than years since 1900, and the month
    // zero-based, so 6 is July. writeZip copies the fields to minizip unchanged.
    std::tm time = makeTime(2019, 6, 15, 10, 20, 30); // July 15th, local time
    unsigned long flag = 0;                           // bit 11 clear: the name is in the archiver's code page
    unsigned long madeBy = kMadeOnDos;
    unsigned long externalAttributes = 0;
    // Z_DEFLATED by default; 0 stores the data uncompressed.
    int method = Z_DEFLATED;

    static std::tm makeTime(int year, int month0, int day, int hour, int minute, int second) {
        std::tm t{};
        t.tm_year = year;
        t.tm_mon = month0;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        return t;
    }
};

inline void writeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries) {
        // Zero-initialised, so the fields not set here, such as the internal attributes, are 0.
        zip_fileinfo info{};
        info.tmz_date.tm_sec = static_cast<uInt>(entry.time.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(entry.time.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(entry.time.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(entry.time.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(entry.time.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(entry.time.tm_year);
        info.external_fa = entry.externalAttributes;
        // Negative window bits give the raw deflate stream that zip entries hold. The entry has no
        // extra fields, no comment and no password, zip64 is off, and madeBy and flag go in as the
        // version-made-by and flag base.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          entry.method, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, entry.madeBy, entry.flag, 0),
                  ZIP_OK);
        // An entry with no data is still created, with zero length.
        if (!entry.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())),
                      ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

inline ZipEntry fileEntry(std::string name, Bytes data) {
    return ZipEntry{std::move(name), std::move(data)};
}

} // namespace zorvel::testing
