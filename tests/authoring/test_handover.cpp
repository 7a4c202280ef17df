// The hand-over from the player: the player's clean-up empties book_pic right after the tool has unpacked
// its archive, and the tool still shows every page.

#include "authoring_test_support.h"

#include "common/page_archive.h"
#include "common/page_folder.h"

#include <atomic>
#include <filesystem>
#include <thread>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

class HandOver : public AuthoringWindowTest {};

TEST_F(HandOver, cleanUpRightAfterTheUnpack_everyPageStillDisplays) {
    namespace fs = std::filesystem;
    ASSERT_FALSE(embeddedPageArchive().empty());
    setRememberedPage("20");
    const fs::path folder = m_run.path() / "book_pic";
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
    // The player's clean-up, started once the unpack has begun (the archive is written first): it waits
    // for the unpack's lock and then deletes every file of the folder while the tool goes on starting.
    std::atomic<bool> giveUp{false};
    PageFolderCleanup cleaned;
    std::thread cleanUp([&] {
        while (!giveUp && !fs::exists(folder / "allpic.zip"))
            std::this_thread::yield();
        cleaned = cleanPageFolder(folder);
    });
    startWindow(embeddedPageArchive());
    // As the tool's entry does once the window is open: the archive's pages are given back and come back
    // from the program file when a page is read from it.
    releaseMappedArchive(embeddedPageArchive());
    giveUp = true;
    cleanUp.join();
    EXPECT_TRUE(cleaned.lockWasHeld);
    EXPECT_GE(cleaned.deleted, 40); // the 39 images and allpic.zip
    EXPECT_FALSE(fs::exists(folder / "20.jpg"));

    for (int page = 2; page <= 70; page += 2) {
        SCOPED_TRACE(page);
        pickPage(std::to_string(page).c_str());
        EXPECT_TRUE(hasPicture(control(图片框_底图)));
        EXPECT_FALSE(m_globals.pageImageBytes.empty());
    }
    EXPECT_EQ(m_globals.pageImageBytes, readArchiveEntry(embeddedPageArchive(), "70.jpg"));
}

} // namespace
