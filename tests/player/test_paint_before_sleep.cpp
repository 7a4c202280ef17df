// A mark is seen when its sound is heard: before a wait that handles no input, the window paints what the
// handler has set so far. The mark box of the choice test is watched on a shown window; each of its paints
// is written to the call log with the mark it shows, between the sound and the waits.

#include "practice_handler_support.h"

#include "platform/waits.h"

#include <QCoreApplication>
#include <QObject>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

constexpr QRgb kRight = 0xFF00A000u;
constexpr QRgb kWrong = 0xFFC00000u;
constexpr QRgb kNeutral = 0xFF808080u;

// Writes "paint <mark>" for every paint of the box it watches.
class PaintLog : public QObject {
  public:
    PaintLog(HandlerTest& t, ControlName box) : m_test(t), m_box(box) {
        t.window().control(box)->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRgb mark = markColour(m_test, m_box);
            m_test.m_log.add(std::string("paint ") + (mark == kRight     ? "right"
                                                      : mark == kWrong   ? "wrong"
                                                      : mark == kNeutral ? "neutral"
                                                                         : "other"));
        }
        return false;
    }

  private:
    HandlerTest& m_test;
    ControlName m_box;
};

using PaintBeforeSleep = HandlerTest;

TEST_F(PaintBeforeSleep, wrongChoice_theCrossIsPaintedBeforeTheSleep_andNothingElseIsHandled) {
    startPlayer();
    writeMarks(m_run.path() / "gif" / "正误图片组.eil", {kRight, kWrong, kNeutral});
    questionsOfUnit(*this, "1", {{.question = "Only（ ）", .right = "B"}});
    window().show();
    click(超级按钮_简单测试);
    // What start-up and the test's start changed is on the screen before the answer.
    QCoreApplication::processEvents();
    PaintLog paints(*this, 图片框_正误_选择);
    bool inputHandled = false;
    QMetaObject::invokeMethod(
        &window(), [&] { inputHandled = true; }, Qt::QueuedConnection);
    m_log.clear();

    QTest::mousePress(window().control(标签_选择A), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_log.take(), (std::vector<std::string>{"play cs_err.mp3", "paint wrong", "sleep 600",
                                                      "wait 600", "wait 500"}));
    EXPECT_FALSE(inputHandled) << "the paint before the sleep handled a queued event";
}

} // namespace
