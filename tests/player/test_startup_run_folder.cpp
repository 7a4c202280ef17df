// PlayerWindow's start-up on run folders that used to stop it: a FIFO in place of gif/背景.gif, a folder
// name that GBK cannot spell, and a remembered page written in quotes.

#include "player_test_support.h"

#include "tests/common_helpers/fifo_support.h"

#include "platform/fakes/message_box_fake.h"
#include "platform/fakes/screen_fake.h"
#include "platform/fakes/speech_fake.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <random>

using namespace zorvel;
using zorvel::testing::callWithFifo;
using zorvel::testing::makeFifo;
using zorvel::testing::TemporaryRunDirectory;
namespace fs = std::filesystem;

namespace {

// Starts PlayerWindow on three unusual run directories: a FIFO in place of the window-shape
// picture, a Korean-named folder above the run directory, and a remembered page in quotes. Each
// run is expected to reach page 40 with the database open and no message. StartupRunFolder gives
// the globals a one-voice fake, and startWindow builds the window and runs its created event
// directly. expectPage40Shown checks the globals, the connection and the page box's colour.
// KoreanRunFolder moves the run directory for its lifetime and points the program's run directory
// and the current directory at the new place.
class StartupRunFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        zorvel::testing::application();
        m_globals.devices.speechVoice =
            std::make_unique<FakeSpeechVoice>(std::vector<Text>{gbk("English (America)")});
    }

    std::unique_ptr<PlayerWindow> startWindow() {
        auto window = makePlayerWindow(m_globals);
        onPlayerWindowCreated(*window);
        return window;
    }

    // The page-40 image of the run directory is shown and no message came up.
    void expectPage40Shown(PlayerWindow& window) {
        EXPECT_TRUE(m_messages.m_shown.empty());
        EXPECT_EQ(m_globals.currentPage, 40);
        EXPECT_TRUE(window.databaseConnection().isOpen());
        const auto* page = window.get<PictureBox>(player_controls::图片框_底图);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(
            zorvel::testing::nearColour(zorvel::testing::shownColour(page), zorvel::testing::kPage40Colour));
    }

    TemporaryRunDirectory m_run;
    ScopedFakeMessages m_messages;
    ScopedFakeScreenSize m_screen{{1024, 768}};
    PlayerGlobals m_globals;
};

// Moves the run directory below a folder named in Korean for the lifetime of the object, and back.
class KoreanRunFolder {
  public:
    // The random number makes the folder name differ between runs, so a folder left by an earlier
    // run does not clash.
    explicit KoreanRunFolder(const fs::path& run)
        : m_original(run),
          m_parent(run.parent_path() / ("테스트 " + std::to_string(std::random_device()()))) {
        fs::create_directories(m_parent);
        // The run directory itself is moved under the new folder, and the program's run directory
        // and the current directory then follow it.
        fs::rename(m_original, path());
        setRunDirectory(path());
        fs::current_path(path());
    }
    // Errors are ignored so the destructor cannot throw; the current directory is moved out of the
    // folder before that folder is renamed back.
    ~KoreanRunFolder() {
        std::error_code ignored;
        fs::current_path(m_original.parent_path(), ignored);
        fs::rename(path(), m_original, ignored);
        setRunDirectory(m_original);
        fs::current_path(m_original, ignored);
        // Removes the Korean-named parent once the run directory is back in its first place.
        fs::remove_all(m_parent, ignored);
    }
    KoreanRunFolder(const KoreanRunFolder&) = delete;
    KoreanRunFolder& operator=(const KoreanRunFolder&) = delete;

    // Always the parent plus "run", so the moved directory is named "run" whatever its first name
    // was.
    fs::path path() const { return m_parent / "run"; }

  private:
    fs::path m_original;
    fs::path m_parent;
};

} // namespace

TEST_F(StartupRunFolder, fifoInPlaceOfWindowShape_startsAtOnceWithARectangularWindow) {
    m_run.setRememberedPage("40");
    const fs::path shape = m_run.path() / "gif" / "背景.gif";
    // makeFifo returns false when the FIFO cannot be made, and the test stops there.
    ASSERT_TRUE(makeFifo(shape));
    // Start-up runs through callWithFifo, which is given the FIFO's path and the step's name.
    auto window = callWithFifo(shape, "onPlayerWindowCreated", [&] { return startWindow(); });
    // The FIFO supplies no shape picture, so the window stays rectangular with an empty mask.
    EXPECT_TRUE(window->mask().isEmpty());
    expectPage40Shown(*window);
}

TEST_F(StartupRunFolder, runFolderNamedInKorean_opensTheDatabaseAndShowsThePage) {
    m_run.setRememberedPage("40");
    const KoreanRunFolder korean(m_run.path());
    // Confirms the program now looks for its files in the Korean-named folder before start-up
    // runs.
    ASSERT_EQ(runDirectory(), korean.path());
    auto window = startWindow();
    expectPage40Shown(*window);
    EXPECT_FALSE(window->mask().isEmpty()); // gif/背景.gif is found there too
}

TEST_F(StartupRunFolder, rememberedPageInQuotes_opensThatPage) {
    // The quotes are part of the INI value, yet start-up still reads page 40.
    m_run.setRememberedPage("\"40\"");
    auto window = startWindow();
    expectPage40Shown(*window);
}
