// The hint balloon on a real X server (Xvfb, xcb platform): it opens at the pointer, so it must not
// take the pointer's next click.

#include "tests/platform/test_gui_support.h"

#include "platform/balloon_tip.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Last: Xlib defines macros (None, Bool, Status...) that clash with the headers above.
#include "tests/x11/x11_test_support.h"
#undef None
#undef Bool
#undef Status

using namespace zorvel;

namespace {

using zorvel::testing::DisplayCloser;

using zorvel::testing::topLevelAt;

// A viewable child of the root with exactly that geometry, or 0.
Window viewableTopLevelAt(Display* display, const QRect& geometry) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
            QRect(a.x, a.y, a.width, a.height) == geometry)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

TEST(X11Balloon, balloonAtThePointer_letsTheNextClickReachTheWindowBelow) {
    zorvel::testing::guiApplication();
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_NE(display, nullptr) << "this test needs an X server (run it under Xvfb)";

    QWidget below(nullptr, Qt::Window | Qt::FramelessWindowHint);
    below.setGeometry(100, 100, 400, 300);
    below.show();
    BalloonTip tip;
    const QPoint pointer(250, 200);
    tip.showBalloon(pointer, QStringLiteral("apple"), false);
    ASSERT_NE(tip.balloonWidget(), nullptr);
    const Window belowId = static_cast<Window>(below.winId());
    Display* x = display.get();
    // Mapped: a viewable top-level of the balloon's place and size is on the screen.
    const bool mapped = zorvel::testing::processEventsUntil([&] {
        XSync(x, 0);
        return viewableTopLevelAt(x, tip.balloonWidget()->geometry()) != 0 &&
               topLevelAt(x, 150, 150) == belowId;
    });
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(tip.balloonVisible());
    for (const QPoint at : {pointer, pointer + QPoint(3, 3)})
        EXPECT_EQ(topLevelAt(x, at.x(), at.y()), belowId)
            << at.x() << "," << at.y() << " balloon "
            << viewableTopLevelAt(x, tip.balloonWidget()->geometry());
    tip.hideBalloon();
}

} // namespace
