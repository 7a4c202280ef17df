// The player's binding to the Flash-playing library: loaded and looked up by name on first use, kept
// bound, and a plain failure when the library or its function is not there. Stand-in libraries built
// for the tests take the place of the real one.

#include "platform/flash_library.h"

#include "common/paths.h"
#include "tests/platform/flash_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zorvel;
using zorvel::testing::FlashRunDirectory;
using zorvel::testing::ScopedVariable;
namespace fs = std::filesystem;

namespace {

class FlashLibraryBinding : public ::testing::Test {
  protected:
    fs::path libraryFile() const { return m_run.below("dlls/playswf.so"); }
    fs::path recordFile() const { return m_run.below("calls.txt"); }
    std::string recorded() const {
        const Bytes bytes = zorvel::testing::fileBytes(recordFile());
        return {bytes.begin(), bytes.end()};
    }

    FlashRunDirectory m_run;
    ScopedVariable m_out{"RECORDING_FLASH_OUT", recordFile().string()};
};

} // namespace

TEST_F(FlashLibraryBinding, libraryMissing_reportsItAndBindsOnceTheLibraryIsThere) {
    FlashLibrary library(libraryFile());
    const FlashCallResult missing = library.play("x.swf");
    EXPECT_EQ(missing.status, FlashCallStatus::LibraryMissing);
    EXPECT_FALSE(missing.detail.empty());
    EXPECT_FALSE(library.isBound());

    // Not a library at all.
    zorvel::testing::putFile(libraryFile(), zorvel::testing::textBytes("\x7F"
                                                                       "ELF but not really"));
    EXPECT_EQ(library.play("x.swf").status, FlashCallStatus::LibraryMissing);

    fs::copy_file(ZORVEL_RECORDING_FLASH_LIBRARY, libraryFile(), fs::copy_options::overwrite_existing);
    EXPECT_EQ(library.play("y.swf").status, FlashCallStatus::Called);
    EXPECT_TRUE(library.isBound());
    EXPECT_EQ(recorded(), "y.swf\n");
}

TEST_F(FlashLibraryBinding, libraryWithoutTheFunction_reportsTheFunctionMissing) {
    fs::copy_file(ZORVEL_FLASH_LIBRARY_WITHOUT_FUNCTION, libraryFile());
    FlashLibrary library(libraryFile());
    const FlashCallResult result = library.play("x.swf");
    EXPECT_EQ(result.status, FlashCallStatus::FunctionMissing);
    EXPECT_NE(result.detail.find("DLL播放flash"), std::string::npos) << result.detail;
    EXPECT_FALSE(library.isBound());
    EXPECT_FALSE(fs::exists(recordFile()));
}

TEST_F(FlashLibraryBinding, boundFunction_getsTheGbkPathByteForByteAndStaysBound) {
    fs::copy_file(ZORVEL_RECORDING_FLASH_LIBRARY, libraryFile());
    FlashLibrary library(libraryFile());
    // "/opt/课本\flash\swf\Unit 1课文朗读.swf" in GBK, with a trail byte 0x5C (乗) for good measure.
    const Text path = "/opt/\xBF\xCE\xB1\xBE\\flash\\swf\\Unit 1\xBF\xCE\xCE\xC4\xC0\xCA\xB6\xC1\x81\x5C.swf";
    ASSERT_EQ(library.play(path).status, FlashCallStatus::Called);

    // Once bound, the library file is no longer needed.
    fs::remove(libraryFile());
    EXPECT_EQ(library.play("").status, FlashCallStatus::Called);
    EXPECT_EQ(recorded(), path + "\n\n");
}

TEST_F(FlashLibraryBinding, playersLibrary_isDllsPlayswfOfTheRunDirectory) {
    fs::copy_file(ZORVEL_RECORDING_FLASH_LIBRARY, libraryFile());
    setRunDirectory(m_run.path());
    const FlashCallResult result = flashLibrary().play("a.swf");
    setRunDirectory({});
    EXPECT_EQ(result.status, FlashCallStatus::Called) << result.detail;
    EXPECT_EQ(recorded(), "a.swf\n");
}
