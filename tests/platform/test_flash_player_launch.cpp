// The Flash-playing library's choice of an outside player and what it tells the learner when there is
// none. No X server needed: nothing is started in these cases.

#include "platform/playswf/flash_launcher.h"

#include "tests/platform/flash_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace zorvel;
using namespace zorvel::flash;
using zorvel::testing::FlashRunDirectory;
using zorvel::testing::ScopedVariable;
namespace fs = std::filesystem;

namespace {

// Each test gets its own run directory. Every message that the launcher hands to the learner hook
// is collected in m_told, in the order it was told.
class FlashPlayerChoice : public ::testing::Test {
  protected:
    // An executable (or, with executable false, a plain) file at run dir / relative.
    fs::path program(const fs::path& relative, bool executable = true) {
        const fs::path file = m_run.below(relative);
        // Parent folders are made first so that nested names such as "dlls/swfplayer" or
        // "bin/我的播放器" can be written.
        fs::create_directories(file.parent_path());
        zorvel::testing::putFile(file, zorvel::testing::textBytes("#!/bin/sh\n"));
        // With executable false the file still exists but has no execute bit. The tests use this
        // to show that a file which is present but may not be run is passed over.
        fs::permissions(file,
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return file;
    }
    // Only builds the path string and creates nothing, so folder("missing") puts a folder that
    // does not exist into PATH.
    std::string folder(const char* name) const { return m_run.below(name).string(); }

    LaunchResult launch(const char* pathVariable) {
        // PATH holds the given value only for the length of this call. The swf named here does not
        // exist; in these tests no player is found, so nothing is started.
        ScopedVariable path("PATH", pathVariable);
        return playAnimation(m_run.path(), "/nowhere/a.swf",
                             {[this](const Text& message) { m_told.push_back(message); }});
    }
    bool toldContains(const std::string& utf8) const {
        // Passes only when exactly one message was told and findText gives a value above zero for
        // the GBK bytes of the text. That is why a loop that launches repeatedly clears m_told
        // first.
        return m_told.size() == 1 && findText(m_told[0], utf8ToGbk(utf8)) > 0;
    }

    FlashRunDirectory m_run;
    std::vector<Text> m_told;
};

} // namespace

TEST_F(FlashPlayerChoice, emptySetting_takesTheFirstKnownPlayerOnThePath) {
    program("empty/.keep", false);
    program("plain/ruffle", false);
    const fs::path lightspark = program("later/lightspark");
    const fs::path gnash = program("first/gnash");
    const fs::path flashplayer = program("last/flashplayer");
    // PATH holds a folder that does not exist, an empty entry (the "::"), a folder whose ruffle is
    // not executable, and three folders that each hold one executable player.
    const std::string path = folder("missing") + "::" + folder("plain") + ":" + folder("first") + ":" +
                             folder("later") + ":" + folder("last");

    // flashplayer comes before lightspark and gnash in the list, whatever the order of the folders.
    EXPECT_EQ(findPlayerProgram(m_run.path(), path), flashplayer);
    fs::remove(flashplayer);
    EXPECT_EQ(findPlayerProgram(m_run.path(), path), lightspark);
    fs::remove(lightspark);
    EXPECT_EQ(findPlayerProgram(m_run.path(), path), gnash);
    // Only the non-executable ruffle is left on this PATH, so no player is found. The same happens
    // with an empty PATH on the next line.
    EXPECT_EQ(findPlayerProgram(m_run.path(), folder("plain")), fs::path());
    EXPECT_EQ(findPlayerProgram(m_run.path(), ""), fs::path());
}

// Our own player beside the programs comes after the setting and before the players on the PATH; a file
// there that may not be run does not count.
TEST_F(FlashPlayerChoice, ownPlayer_comesAfterTheSettingAndBeforeThePath) {
    const fs::path ruffle = program("bin/ruffle");
    // A swfplayer that may not be run does not count, so the ruffle on PATH is still chosen until
    // an executable swfplayer replaces it.
    program("dlls/swfplayer", false);
    EXPECT_EQ(findPlayerProgram(m_run.path(), folder("bin")), ruffle);
    const fs::path own = program("dlls/swfplayer");
    EXPECT_EQ(findPlayerProgram(m_run.path(), folder("bin")), own);
    const fs::path named = program("tools/player");
    ASSERT_TRUE(m_run.setPlayer("tools/player"));
    EXPECT_EQ(findPlayerProgram(m_run.path(), folder("bin")), named);
}

TEST_F(FlashPlayerChoice, setting_namesTheProgramByPathOrName) {
    const fs::path onPath = program("bin/我的播放器");
    struct Case {
        Text setting;
        fs::path expected;
    };
    // Settings are handled as follows. An absolute path is taken as given. A relative path, with
    // slashes or backslashes, is resolved below the run directory. A bare name, even a GBK one, is
    // looked up on PATH. A bare name not found there gives an empty path.
    const std::vector<Case> cases = {
        {"/usr/local/bin/ruffle", "/usr/local/bin/ruffle"},
        {"tools/player", m_run.below("tools/player")},
        {"\\tools\\player", m_run.below("tools/player")},
        {utf8ToGbk("我的播放器"), onPath},
        {"not-on-the-path", fs::path()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_run.setPlayer(c.setting));
        EXPECT_EQ(findPlayerProgram(m_run.path(), folder("bin")), c.expected) << gbkToUtf8(c.setting);
    }
}

TEST_F(FlashPlayerChoice, noPlayerFound_tellsTheLearnerWhichSettingToChange) {
    // With no setting and only an empty folder on PATH, the single message names the file, the
    // section and the key to set, and lists the candidates in the order they are searched.
    EXPECT_EQ(launch(folder("empty").c_str()), LaunchResult::NoPlayer);
    EXPECT_TRUE(toldContains("无法播放动画")) << (m_told.empty() ? "" : gbkToUtf8(m_told[0]));
    EXPECT_TRUE(toldContains("reg/配置文件2.ini"));
    EXPECT_TRUE(toldContains("[动画]"));
    EXPECT_TRUE(toldContains("播放器="));
    EXPECT_TRUE(toldContains("dlls/swfplayer、ruffle、flashplayer、lightspark、gnash"));
}

TEST_F(FlashPlayerChoice, settingThatCannotBeStarted_tellsTheLearnerWhatItNames) {
    program("tools/not executable", false);
    // The three settings cover an absolute path that does not exist, a relative file that may not
    // be run, and a bare name that is not on PATH. Each one is quoted back in the message.
    for (const char* setting : {"/no/such/player", "tools/not executable", "no-such-player"}) {
        m_told.clear();
        ASSERT_TRUE(m_run.setPlayer(setting));
        EXPECT_EQ(launch(folder("empty").c_str()), LaunchResult::NoPlayer) << setting;
        EXPECT_TRUE(toldContains(std::string("“") + setting + "”不能启动")) << setting;
        EXPECT_TRUE(toldContains("播放器=")) << setting;
    }
}

TEST_F(FlashPlayerChoice, noPlayerAndNoHook_isReportedAsNoPlayer) {
    // With PATH removed and a default-constructed hook, the result is still NoPlayer.
    ScopedVariable path("PATH", std::nullopt);
    EXPECT_EQ(playAnimation(m_run.path(), "a.swf", {}), LaunchResult::NoPlayer);
}
