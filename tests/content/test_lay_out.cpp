// The build's lay-out of the run directory from the generated demo: the database and the INI file follow a
// newer demo only while nobody has changed the copy laid out before.

#include "content_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace zorvel::content_test {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string readText(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readBytes(file);
    return {bytes.begin(), bytes.end()};
}

class RunDirectoryLayOut : public ::testing::Test {
  protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("zorvel lay-out " + std::to_string(std::random_device{}()));
        fs::create_directories(m_root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A demo whose database and INI file hold these texts, and one sound.
    void demo(const std::string& database, const std::string& ini) {
        writeText(m_root / "demo" / "dlls" / "data.mdb", database);
        writeText(m_root / "demo" / "reg" / "配置文件2.ini", ini);
        writeText(m_root / "demo" / "sound" / "ok.mp3", database + " sound");
    }
    // The build's lay-out step, as the build runs it.
    void layOut() {
        const std::string command = std::string("'") + ZORVEL_CMAKE_COMMAND + "' -DDEMO='" +
                                    (m_root / "demo").string() + "' -DRUN='" + run().string() +
                                    "' -DRECORDS='" + (m_root / "records").string() + "' -P '" +
                                    ZORVEL_LAY_OUT_SCRIPT + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    fs::path run() const { return m_root / "run"; }
    std::string database() const { return readText(run() / "dlls" / "data.mdb"); }
    std::string ini() const { return readText(run() / "reg" / "配置文件2.ini"); }

    fs::path m_root;
};

TEST_F(RunDirectoryLayOut, anUntouchedCopyFollowsANewerDemo_aChangedOneStays) {
    demo("first demo", "first ini");
    layOut();
    EXPECT_EQ(database(), "first demo");
    EXPECT_EQ(ini(), "first ini");

    // The generator changed; nobody touched the run directory: its copies follow, and again after that.
    demo("second demo", "second ini");
    layOut();
    EXPECT_EQ(database(), "second demo");
    EXPECT_EQ(ini(), "second ini");
    demo("third demo", "second ini");
    layOut();
    EXPECT_EQ(database(), "third demo");

    // The authoring tool stored rows and the player remembered its page: both are the user's from now on.
    writeText(run() / "dlls" / "data.mdb", "third demo with the user's rows");
    writeText(run() / "reg" / "配置文件2.ini", "second ini with the remembered page");
    demo("fourth demo", "fourth ini");
    layOut();
    EXPECT_EQ(database(), "third demo with the user's rows");
    EXPECT_EQ(ini(), "second ini with the remembered page");
    EXPECT_EQ(readText(run() / "sound" / "ok.mp3"), "fourth demo sound")
        << "the sounds always follow the demo";
}

TEST_F(RunDirectoryLayOut, filesThatWereThereBeforeTheFirstLayOut_stay) {
    writeText(run() / "dlls" / "data.mdb", "the product's database");
    demo("demo", "ini");
    layOut();
    EXPECT_EQ(database(), "the product's database");
    EXPECT_EQ(ini(), "ini") << "a missing file is copied";
    demo("newer demo", "newer ini");
    layOut();
    EXPECT_EQ(database(), "the product's database");
    EXPECT_EQ(ini(), "newer ini");
}

} // namespace
} // namespace zorvel::content_test
