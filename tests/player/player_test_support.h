#pragma once
// Shared by the player's tests: one QApplication, and a temporary run directory holding a content copy.

#include "tests/platform/test_gui_support.h"

#include "common/files.h"
#include "common/ini.h"
#include "common/paths.h"
#include "common/region_table.h"
#include "common/text.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace zorvel::testing {

inline QApplication& application() {
    return guiApplication();
}

inline const std::string kDemoPassword = "kbm507trqe,";

// A keyed SQLCipher file with an empty region table, for when the demo content has not been generated.
inline void makeFixtureDatabase(const std::filesystem::path& file, const std::string& password) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    ASSERT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, region_table::kCreateStatement, nullptr, nullptr, nullptr), SQLITE_OK);
}

inline Bytes jpegBytes(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return Bytes(data.begin(), data.end());
}

// The colour at the middle of what a picture box shows (the page images of these tests are one plain
// colour each); invalid without a picture. The page box keeps its pictures at the size it shows them,
// so a page is told by its colour, not by its size.
inline QColor shownColour(const PictureBox* box) {
    if (!box || !box->hasPicture()) return {};
    const QImage shown = box->picture().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Each channel within tolerance: JPEG moves a plain colour a little.
inline bool nearColour(const QColor& a, const QColor& b, int tolerance = 8) {
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colour of the page-40 image of TemporaryRunDirectory.
inline const QColor kPage40Colour = Qt::red;

// A run directory of its own: the demo content's dlls, reg and gif folders when they have been generated
// (else a fixture database and INI of the same form), an empty book_pic with a page-40 image, and the
// run directory and current folder pointed at it for the lifetime of the object.
class TemporaryRunDirectory {
  public:
    TemporaryRunDirectory() {
        namespace fs = std::filesystem;
        std::random_device seed;
        m_dir = fs::temp_directory_path() / ("zorvel player 测试 " + std::to_string(seed()));
        fs::create_directories(m_dir);
        for (const char* folder : {"book_pic", "reg", "dlls", "gif", "sound", "flash/swf"})
            fs::create_directories(m_dir / folder);
        // The generator's own output: the laid-out run directory's database and INI file are the user's
        // once the programs have run, so a test never starts from what a user stored there.
        const fs::path demo = ZORVEL_TEST_DEMO_DIR;
        m_usesDemoContent = fs::exists(demo / "dlls" / "data.mdb");
        if (m_usesDemoContent) {
            for (const char* folder : {"dlls", "reg", "gif"})
                fs::copy(demo / folder, m_dir / folder,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        } else {
            makeFixtureDatabase(m_dir / "dlls" / "data.mdb", kDemoPassword);
            writeIniValue(m_dir / "reg" / "配置文件2.ini", utf8ToGbk("数据库"), utf8ToGbk("密码"),
                          kDemoPassword);
        }
        if (!fs::exists(m_dir / "gif" / "背景.gif")) {
            // A window shape with white corners; Qt reads the picture by its content, not its name.
            QImage shape(1024, 765, QImage::Format_RGB32);
            shape.fill(Qt::white);
            for (int y = 10; y < 755; ++y)
                for (int x = 10; x < 1014; ++x)
                    shape.setPixel(x, y, qRgb(40, 90, 160));
            shape.save(QString::fromStdString((m_dir / "gif" / "背景.gif").string()), "PNG");
        }
        writeWholeFile(m_dir / "book_pic" / "40.jpg", jpegBytes(140, 100, kPage40Colour));
        m_previousFolder = fs::current_path();
        setRunDirectory(m_dir);
        fs::current_path(m_dir);
    }
    ~TemporaryRunDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(m_previousFolder, ignored);
        setRunDirectory({});
        std::filesystem::remove_all(m_dir, ignored);
    }
    TemporaryRunDirectory(const TemporaryRunDirectory&) = delete;
    TemporaryRunDirectory& operator=(const TemporaryRunDirectory&) = delete;

    const std::filesystem::path& path() const { return m_dir; }
    bool usesDemoContent() const { return m_usesDemoContent; }
    std::filesystem::path iniFile() const { return m_dir / "reg" / "配置文件2.ini"; }
    void setRememberedPage(const std::string& value) const {
        writeIniValue(iniFile(), utf8ToGbk("页码"), utf8ToGbk("第几页"), value);
    }

  private:
    std::filesystem::path m_dir;
    std::filesystem::path m_previousFolder;
    bool m_usesDemoContent = false;
};

} // namespace zorvel::testing
