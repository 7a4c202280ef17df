// On a real X server: what a handler changed before a blocking sleep is on the screen during the sleep.
// Another connection reads the window's pixels while the window thread sleeps.

#include "tests/platform/test_gui_support.h"

#include "platform/waits.h"

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status...) that clash with the headers above.
#include "tests/x11/x11_test_support.h"
#include <X11/Xutil.h>

using namespace zorvel;

namespace {

using zorvel::testing::DisplayHandle;
using zorvel::testing::processEventsUntil;

// The colour of a root-window pixel as the server holds it now, 0xRRGGBB.
unsigned long screenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFUL;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
    XDestroyImage(image);
    return pixel;
}

void fill(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
}

TEST(X11PaintBeforeSleep, aChangeMadeBeforeTheSleep_isOnTheScreenDuringIt) {
    zorvel::testing::guiApplication();
    DisplayHandle display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    fill(window, QColor(255, 0, 0));
    window.setGeometry(120, 120, 200, 100);
    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return screenPixel(display.get(), 220, 170) == 0xFF0000UL; }))
        << "the window never showed red";

    fill(window, QColor(0, 0, 255));
    unsigned long seen = 0;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        seen = screenPixel(display.get(), 220, 170);
    });
    blockingSleep(1200);
    reader.join();
    EXPECT_EQ(seen, 0x0000FFUL) << std::hex << "the screen showed " << seen << " during the sleep";
}

} // namespace
