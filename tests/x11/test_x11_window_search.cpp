// Finding, naming and moving other programs' top-level windows on a real X server (Xvfb, no window
// manager). The windows belong to a second client made by the test.

#include "platform/window_search.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib defines macros that clash with other headers.
#include "tests/x11/x11_window_support.h"

using namespace zorvel;
using zorvel::testing::OuterGeometry;
using zorvel::testing::TestWindows;
using zorvel::testing::uniqueTitlePart;

namespace {

// Tests title search, title reading and moving of top-level windows against a live X server, using
// windows that TestWindows creates on a connection of its own, so the code under test sees them as
// another program's windows. Each test creates its windows, sets their properties and then calls
// findWindowByTitle, getWindowTitle or moveWindowKeepSize. XSync after each stacking change makes
// sure the server has applied it before the search runs. The fixture destroys every window it
// created when each test ends.
WindowHandle handleOf(Window window) {
    return static_cast<WindowHandle>(window);
}

// Returns 0 so that X errors reaching it are dropped. The last test installs it to check that the
// code under test puts back whatever handler it found.
int ignoringErrorHandler(Display*, XErrorEvent*) {
    return 0;
}

class X11WindowSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a display every TestWindows call would use a null connection, so the test stops
        // here.
        ASSERT_NE(m_windows.display(), nullptr) << "these tests need an X server (run them under Xvfb)";
    }
    TestWindows m_windows;
};

} // namespace

// The window created later sits higher in the stack and wins until the first is raised. Unmapping
// keeps a window's place in the stack, so it still wins.
TEST_F(X11WindowSearch, twoMatchingWindows_theHigherInTheStackWins) {
    // The "movie - " prefix on the second title shows that the part may match anywhere in a title,
    // not only at its start.
    const std::string part = "Adobe Flash Player 11 " + uniqueTitlePart("stack");
    const Window first = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(first, part + " first");
    const Window second = m_windows.create(30, 30, 100, 80);
    m_windows.setNetTitle(second, "movie - " + part + " second");

    EXPECT_EQ(findWindowByTitle(part), handleOf(second));
    XRaiseWindow(m_windows.display(), first);
    XSync(m_windows.display(), False);
    EXPECT_EQ(findWindowByTitle(part), handleOf(first));
    // Unmapped windows take part too, in their place in the stack.
    XUnmapWindow(m_windows.display(), first);
    XSync(m_windows.display(), False);
    EXPECT_EQ(findWindowByTitle(part), handleOf(first));
}

// Matching compares bytes exactly. The lower-case title still contains "flash player 11 " plus the
// token, so only the third search finds it.
TEST_F(X11WindowSearch, titleInOtherLetterCase_isNotMatched) {
    const std::string token = uniqueTitlePart("case");
    const Window window = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(window, "adobe flash player 11 " + token);

    EXPECT_EQ(findWindowByTitle("Adobe Flash Player 11 " + token), 0);
    EXPECT_EQ(findWindowByTitle("ADOBE FLASH PLAYER 11 " + token), 0);
    EXPECT_EQ(findWindowByTitle("flash player 11 " + token), handleOf(window));
}

TEST_F(X11WindowSearch, gbkTitle_aMatchStartingOnATrailByteIsNotMatched) {
    const std::string token = uniqueTitlePart("trail");
    // 丄 is 0x81 0x41 in GBK: its trail byte is 'A'. 中 is 0xD6 0xD0.
    const Window window = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(window, token + " 丄B end");
    const Window control = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(control, token + " 中AB end");

    // The title comes back as GBK bytes. The literal is split after "\x81" because a hex escape
    // would otherwise take the following A and B as more hex digits.
    EXPECT_EQ(getWindowTitle(handleOf(window)), token + " \x81"
                                                        "AB end");
    EXPECT_EQ(findWindowByTitle("AB end"), handleOf(control));
    XRaiseWindow(m_windows.display(), window);
    XSync(m_windows.display(), False);
    // Even above the control window, this window's "AB end" is skipped, because that match would
    // begin on the trail byte of a two-byte character.
    EXPECT_EQ(findWindowByTitle("AB end"), handleOf(control));
    // Here the match starts on the lead byte 0x81, so it counts.
    EXPECT_EQ(findWindowByTitle(token + " \x81"
                                        "AB"),
              handleOf(window));
    EXPECT_EQ(findWindowByTitle(token + " \xD6\xD0"
                                        "AB"),
              handleOf(control));
}

TEST_F(X11WindowSearch, emptyPart_matchesATitledWindowButNeverAnUntitledOne) {
    const Window titled = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(titled, uniqueTitlePart("titled"));
    const Window untitled = m_windows.create(10, 10, 100, 80);

    // Other test processes may put their windows on top; whatever is found has a title.
    const WindowHandle found = findWindowByTitle("");
    EXPECT_NE(found, 0);
    EXPECT_NE(found, handleOf(untitled));
    EXPECT_FALSE(getWindowTitle(found).empty());
    EXPECT_EQ(getWindowTitle(handleOf(untitled)), "");
}

// _NET_WM_NAME wins over WM_NAME. WM_NAME is converted from Latin-1 STRING or from UTF8_STRING,
// and each title comes back as GBK.
TEST_F(X11WindowSearch, titles_comeFromNetNameOrElseWmNameAsGbkCutTo255Bytes) {
    const std::string token = uniqueTitlePart("titles");
    const Window both = m_windows.create(10, 10, 100, 80);
    m_windows.setWmName(both, "old name");
    m_windows.setNetTitle(both, token + " 课本");
    const Window latin1 = m_windows.create(10, 10, 100, 80);
    m_windows.setWmName(latin1, token + " caf\xE9");
    const Window utf8Name = m_windows.create(10, 10, 100, 80);
    m_windows.setWmName(utf8Name, token + " 动画", m_windows.atom("UTF8_STRING"));
    const Window longTitle = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(longTitle, std::string(254, 'x') + "中文");
    const Window withZero = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(withZero, std::string("front\0back", 10));

    EXPECT_EQ(getWindowTitle(handleOf(both)), token + " \xBF\xCE\xB1\xBE");
    EXPECT_EQ(getWindowTitle(handleOf(latin1)), token + " caf\xA8\xA6");
    EXPECT_EQ(getWindowTitle(handleOf(utf8Name)), token + " \xB6\xAF\xBB\xAD");
    // 254 'x' plus two two-byte GBK characters make 258 bytes. Cutting at 255 would keep half of
    // the first character, so that whole character is dropped, leaving 254.
    EXPECT_EQ(getWindowTitle(handleOf(longTitle)), std::string(254, 'x'));
    // The title ends at the first zero byte.
    EXPECT_EQ(getWindowTitle(handleOf(withZero)), "front");
    // Search compares against the converted GBK title, not against the raw property.
    EXPECT_EQ(findWindowByTitle(token + " caf\xA8\xA6"), handleOf(latin1));
}

TEST_F(X11WindowSearch, frameOfAReparentingManager_givesTheClientInside) {
    const std::string part = uniqueTitlePart("framed");
    const Window frame = m_windows.create(50, 50, 220, 180);
    m_windows.setNetTitle(frame, "frame " + part); // a frame's own name is not the program's title
    const Window decoration = m_windows.create(0, 0, 220, 20, frame);
    const Window client = m_windows.create(0, 20, 220, 160, frame);
    m_windows.setNetTitle(client, "client " + part);
    // WM_STATE marks this child as the managed client. The search reports it in place of its
    // parent frame, and the frame's own name never matches.
    m_windows.markManaged(client);
    (void)decoration;

    EXPECT_EQ(findWindowByTitle(part), handleOf(client));
    EXPECT_EQ(findWindowByTitle("frame " + part), 0);
}

TEST_F(X11WindowSearch, className_narrowsTheSearchToThatClass) {
    const std::string part = uniqueTitlePart("class");
    const Window window = m_windows.create(10, 10, 100, 80);
    m_windows.setNetTitle(window, part);
    m_windows.setClass(window, "standin", "StandIn");

    // Both the instance name and the class name of the class hint select the window.
    EXPECT_EQ(findWindowByTitle(part, "StandIn"), handleOf(window));
    EXPECT_EQ(findWindowByTitle(part, "standin"), handleOf(window));
    EXPECT_EQ(findWindowByTitle(part, "Other"), 0);
}

TEST_F(X11WindowSearch, handleThatIsNoWindow_givesEmptyTitleAndFailedMoveWithoutEndingTheProgram) {
    const Window gone = m_windows.create(10, 10, 100, 80);
    m_windows.destroy(gone);
    // Xlib's own handler ends the program on any error that reaches it.
    XSetErrorHandler(nullptr);
    // These are a destroyed window, zero, a negative number and a large id that names no window.
    for (const WindowHandle handle :
         {handleOf(gone), WindowHandle{0}, WindowHandle{-5}, WindowHandle{0x7fffffff}}) {
        EXPECT_EQ(getWindowTitle(handle), "") << handle;
        EXPECT_FALSE(moveWindowKeepSize(handle, 5, 5)) << handle;
    }

    // The handler that was there before is there again afterwards.
    const XErrorHandler before = XSetErrorHandler(ignoringErrorHandler);
    EXPECT_EQ(getWindowTitle(handleOf(gone)), "");
    EXPECT_FALSE(moveWindowKeepSize(handleOf(gone), 5, 5));
    // XSetErrorHandler returns the handler it replaces. That must be ignoringErrorHandler, which
    // shows the calls above restored it.
    EXPECT_EQ(XSetErrorHandler(before), ignoringErrorHandler);
}

TEST_F(X11WindowSearch, moveWithoutSize_landsAtTheTargetAndKeepsWidthAndHeight) {
    const Window plain = m_windows.create(10, 20, 200, 150);
    // This window has a 3-pixel border. Its outer corner, not its inner origin, must land at the
    // target.
    const Window bordered = m_windows.create(30, 40, 120, 90, 0, 3);

    EXPECT_TRUE(moveWindowKeepSize(handleOf(plain), 305, 185));
    EXPECT_TRUE(moveWindowKeepSize(handleOf(bordered), 5, 400));
    // As the expected geometries show, the first number passed becomes y and the second becomes x.
    // geometryOnceAt polls until the server has moved the window.
    const OuterGeometry plainMoved = m_windows.geometryOnceAt(plain, 185, 305);
    EXPECT_EQ(plainMoved, (OuterGeometry{185, 305, 200, 150}));
    const OuterGeometry borderedMoved = m_windows.geometryOnceAt(bordered, 400, 5);
    EXPECT_EQ(borderedMoved, (OuterGeometry{400, 5, 120, 90}));
}

TEST_F(X11WindowSearch, moveWithSize_takesMissingValuesFromTheCurrentRectangle) {
    const Window window = m_windows.create(10, 20, 200, 150, 0, 2);

    // Outer size counts the border on both sides, as a screen rectangle does.
    EXPECT_TRUE(moveWindowKeepSize(handleOf(window), std::nullopt, 60, 104));
    // An outer height of 104 minus the 2-pixel border on top and bottom leaves 100. y = 20 and
    // width = 200 are kept from the current rectangle.
    EXPECT_EQ(m_windows.geometryOnceAt(window, 60, 20), (OuterGeometry{60, 20, 200, 100}));
}
