// AuthoringWindow closed while a corner marker moves with the mouse, inside the marker's press handler and
// its modal move loop: by the exit button (answered Yes) or as a request from outside to end the program does
// (closeOpenWindows). The move ends there; the page is remembered once, at the close; the window outlives
// the press handler, which leaves it alone, and goes once the event loop runs.

#include "authoring_test_support.h"

#include "platform/open_windows.h"
#include "platform/window_lifetime.h"

#include <QAbstractButton>
#include <QTimer>

using namespace zorvel;
using namespace zorvel::testing;

namespace {

enum class Way { ExitButton, EndRequest };

class ClosingDuringMove : public AuthoringWindowTest {
  protected:
    void closeBy(Way way) {
        if (way == Way::EndRequest) {
            closeOpenWindows();
            return;
        }
        m_messages.m_answer = MessageAnswer::Yes;
        qobject_cast<QAbstractButton*>(control(图形按钮1))->click();
    }
};

struct MoveCase {
    const char* name;
    Way way;
};

const MoveCase kCases[] = {{"the exit button, answered Yes", Way::ExitButton},
                           {"asked to end", Way::EndRequest}};

TEST_F(ClosingDuringMove, windowClosedWhileAMarkerMoves_outlivesThePressHandler_pageRememberedOnce) {
    for (const MoveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        setRememberedPage("40");
        startWindow();
        ASSERT_EQ(gbkToUtf8(currentPage(window())), "40");
        QPointer<AuthoringWindow> watched(m_window);
        QWidget* marker = control(标签_左上);
        const QPoint pressed = marker->mapToGlobal(QPoint(12, 9));
        bool closedInside = false;
        // The button stays down: the move goes on until the close ends it.
        QTimer::singleShot(0, marker, [&] {
            sendMouse(marker, QEvent::MouseMove, pressed + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
            closeBy(c.way);
            closedInside = watched && windowClosing(*watched);
        });
        // Should the close not end the move, the release does, so that the test goes on and fails.
        QTimer::singleShot(5000, marker, [&] {
            sendMouse(marker, QEvent::MouseButtonRelease, pressed, Qt::LeftButton, Qt::NoButton);
        });
        sendMouse(marker, QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(closedInside);
        ASSERT_TRUE(watched) << "the window went while its press handler was still running";
        EXPECT_TRUE(watched->isHidden());
        EXPECT_EQ(gbkToUtf8(rememberedPage()), "40");

        // Its deletion runs no closing step again: the value written meanwhile stays.
        setRememberedPage("x");
        flushDeletions();
        EXPECT_FALSE(watched) << "the closed window stayed after the event loop ran";
        EXPECT_EQ(gbkToUtf8(rememberedPage()), "x");
        destroyWindow();
    }
}

} // namespace
