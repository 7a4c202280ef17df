// Shaped windows and the splash's growth on a real X server (Xvfb, xcb platform).

#include "tests/platform/test_gui_support.h"

#include "platform/shaped_window.h"
#include "platform/waits.h"
#include "player/player_globals.h"
#include "player/startup/splash_window.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// Last: Xlib defines macros (None, Bool, Status...) that clash with the headers above.
#include "tests/x11/x11_test_support.h"
#include <X11/extensions/shape.h>
#undef None
#undef Bool
#undef Status

using namespace zorvel;

namespace {

// Every test needs the one GUI application before it makes widgets, so the fixture's SetUp calls
// this first.
QApplication& application() {
    return zorvel::testing::guiApplication();
}

using zorvel::testing::DisplayCloser;
using zorvel::testing::DisplayHandle;

using zorvel::testing::processEventsUntil;

using zorvel::testing::topLevelAt;

struct RootGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The size comes from the window attributes (the inside, without the border), and the position
// from translating the window's origin to root coordinates, so it stays absolute even when a frame
// has reparented the window; if a call fails the fields stay 0.
RootGeometry rootGeometry(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// An unshaped window's bounding region is a single rectangle covering it, so a count above one
// means a shape was set; only the count is kept and the list is freed.
int boundingRectangleCount(Display* display, Window window) {
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    if (rectangles) XFree(rectangles);
    return count;
}

class X11Shapes : public ::testing::Test {
  protected:
    // Each test opens its own X connection, separate from Qt's; DisplayHandle closes it, and a
    // failed open stops the test here.
    void SetUp() override {
        application();
        m_display.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_display, nullptr) << "these tests need an X server (run them under Xvfb)";
    }
    DisplayHandle m_display;
};

TEST_F(X11Shapes, shapedWindow_whiteAreasLetThePointerThroughToTheWindowBelow) {
    QWidget below(nullptr, Qt::Window | Qt::FramelessWindowHint);
    below.setGeometry(100, 100, 400, 300);
    below.show();
    // Left half white, right half coloured: only the right half belongs to the window.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixel(x, y, qRgb(200, 40, 40));
    QWidget shaped(nullptr, Qt::Window | Qt::FramelessWindowHint);
    shaped.setGeometry(100, 100, 400, 300);
    ASSERT_TRUE(shapeWindowFromImage(&shaped, picture));
    shaped.show();
    shaped.raise();

    Display* display = m_display.get();
    const Window shapedId = static_cast<Window>(shaped.winId());
    const Window belowId = static_cast<Window>(below.winId());
    // XSync makes the query see what the server holds now; Qt events keep being processed until
    // the map, raise and shape have reached it. With both windows at (100, 100), root x 400 is
    // window x 300 (the coloured half) and root x 150 is window x 50 (white, so the window below).
    ASSERT_TRUE(processEventsUntil([&] {
        XSync(display, 0);
        return topLevelAt(display, 400, 250) == shapedId && topLevelAt(display, 150, 250) == belowId;
    })) << "right half: "
        << topLevelAt(display, 400, 250) << " left half: " << topLevelAt(display, 150, 250) << " shaped "
        << shapedId << " below " << belowId;

    int bounding = 0;
    int clipShaped = 0;
    int xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned wb = 0, hb = 0, wc = 0, hc = 0;
    // Extents are in window coordinates: the bounding shape starts at the coloured half, x 200,
    // and is 200 wide.
    XShapeQueryExtents(display, shapedId, &bounding, &xb, &yb, &wb, &hb, &clipShaped, &xc, &yc, &wc, &hc);
    EXPECT_TRUE(bounding);
    EXPECT_EQ(xb, 200);
    EXPECT_EQ(wb, 200u);
}

TEST_F(X11Shapes, splash_growsTo645StayingCentredAndKeepsThePictureShape) {
    PlayerGlobals globals;
    Display* display = m_display.get();
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    Window id = 0;
    int opens = 0;
    std::vector<int> waits;
    RootGeometry whileWaiting;
    int rectanglesWhileWaiting = 0;
    // The wait hook reads id by reference; id is set only after openSplashWindow returns, so the
    // test relies on the wait running later. The hook records each requested pause but waits 300
    // ms instead.
    SplashWindow* splash = openSplashWindow(
        globals, SplashHooks{
                     .startUnpack = [] {},
                     // A shorter pause that still processes events, then a look at what the server shows.
                     .wait =
                         [&](int ms) {
                             waits.push_back(ms);
                             waitProcessingEvents(300);
                             XSync(display, 0);
                             whileWaiting = rootGeometry(display, id);
                             rectanglesWhileWaiting = boundingRectangleCount(display, id);
                         },
                     .openPlayerWindow = [&] { ++opens; },
                 });
    // The QPointer goes null when the splash deletes itself, which ends the sampling loop.
    QPointer<SplashWindow> watched(splash);
    id = static_cast<Window>(splash->winId());

    // Sample the window as the server sees it while it grows: always centred.
    int samples = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (watched && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!watched || watched->closeScheduled()) break;
        XSync(display, 0);
        const RootGeometry seen = rootGeometry(display, id);
        // A sample counts only when the server's width matches the widget's, so one caught between
        // Qt's resize and the server's does not. Width 1 or less is skipped. Example: screen 1024,
        // width 645 gives x = 379 / 2 = 189.
        if (seen.width == watched->width() && seen.width > 1) {
            ++samples;
            EXPECT_EQ(seen.x, (screenWidth - seen.width) / 2) << "width " << seen.width;
        }
    }
    EXPECT_GT(samples, 3);
    EXPECT_EQ(opens, 1);
    // Exactly one pause was asked for, of 1500 ms.
    EXPECT_EQ(waits, std::vector<int>{1500});
    EXPECT_EQ(whileWaiting.width, 645);
    EXPECT_EQ(whileWaiting.x, (screenWidth - 645) / 2);
    // The shape is the picture's, not the window's rectangle.
    EXPECT_GT(rectanglesWhileWaiting, 1);
    // The loop stops as soon as the close is scheduled; the deletion itself is awaited here.
    EXPECT_TRUE(processEventsUntil([&] { return watched.isNull(); })) << "the splash closes after the tick";
}

} // namespace
