// PlayerWindow closed while one of its handlers waits in a nested loop: during the processed waits of the
// choice test's right and wrong answers and of the word tab's wrong answer, and while a message box shows.
// It closes by 退出→ (answered Yes) or as a request from outside to end the program does
// (closeOpenWindows). The closing steps run once, at the close; the window outlives the waiting handler,
// which resumes, finds it closing and carries out nothing more; the window goes once the event loop runs.
// The fake waits and message boxes deliver posted deletions as a real nested loop does.

#include "practice_handler_support.h"

#include "platform/open_windows.h"

#include <QCoreApplication>
#include <QPointer>

using namespace zorvel;
using namespace zorvel::player_controls;
using namespace zorvel::testing;

namespace {

using ClosingDuringWaits = HandlerTest;

enum class Way { ExitButton, EndRequest };

const std::string kExitQuestion = "message 确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。";
const std::vector<std::string> kClosingSteps = {"media close", "start clean-up"};

void closeBy(HandlerTest& t, Way way) {
    if (way == Way::ExitButton) {
        t.m_messages.m_answer = MessageAnswer::Yes;
        t.click(超级按钮_退出2);
    } else {
        closeOpenWindows();
    }
}

std::vector<std::string> closedBy(Way way) {
    return way == Way::ExitButton ? joined({{kExitQuestion}, kClosingSteps}) : kClosingSteps;
}

// The choice test shown on a unit of one question, whose right answer is B.
void oneQuestion(HandlerTest& t) {
    questionsOfUnit(t, "1", {{.question = "Only（ ）", .right = "B"}});
    t.click(超级按钮_简单测试);
}

// The word tab's dictation asking Apple (its sound: unit 1's recording from 1.5 s for 1 s).
void dictationOnApple(HandlerTest& t) {
    regionsOnPage(t, kRegionTestPage, threeRegions());
    seedKeepingOrder(t, 3);
    t.click(超级按钮_简单测试);
    t.click(图形按钮_单元_单词_2);
}

struct ClosingCase {
    const char* name;
    Way way;
    std::function<void(HandlerTest&)> arrange;
    // The handler; it schedules the close itself, at a virtual time inside the nested loop.
    std::function<void(HandlerTest&, Way)> act;
    std::vector<std::string> callsBeforeTheClose;
};

void closeAt(HandlerTest& t, Way way, std::uint64_t afterNow) {
    t.m_devices->waits.at(t.m_devices->waits.now() + afterNow, [&t, way] { closeBy(t, way); });
}

// The right answer's 400 ms wait; its resumption would ask the next question or finish the unit.
void rightAnswerClosedInItsWait(HandlerTest& t, Way way) {
    closeAt(t, way, 200);
    press(t, 标签_选择B);
}

// The wrong answer's first processed wait (after the 600 ms sleep); a 500 ms wait would follow.
void wrongAnswerClosedInItsWait(HandlerTest& t, Way way) {
    closeAt(t, way, 900);
    press(t, 标签_选择A);
}

// The wrong word's sound, a processed wait in the middle of its steps: the media stop and the 600 ms wait
// after it would follow.
void wrongWordClosedDuringItsSound(HandlerTest& t, Way way) {
    closeAt(t, way, 500);
    setCaption(t.window().control(编辑框_单词英文), "apple");
    t.click(按钮_单词测试_判断);
}

// The unit's last question answered right: the box "这个单元的简单测试完成!" shows after the wait, and the
// program is asked to end while it shows. (While a box shows, no button of the window takes a click.)
void finishedBoxOpenWhenAskedToEnd(HandlerTest& t, Way) {
    t.m_messages.m_onShow = [&t](const MessageRequest& box) {
        t.m_log.add("message " + gbkToUtf8(box.text));
        if (box.buttons == MessageButtons::Ok) closeOpenWindows();
    };
    press(t, 标签_选择B);
}

const std::vector<std::string> kRightAnswer = {"play cs_ok.mp3", "wait 400"};
const std::vector<std::string> kWrongAnswer = {"play cs_err.mp3", "sleep 600", "wait 600"};
const std::vector<std::string> kWrongWord = {"media open 1.mp3", "media play 1500", "wait 1000"};

const ClosingCase kCases[] = {
    {"choice right, 退出→", Way::ExitButton, oneQuestion, rightAnswerClosedInItsWait, kRightAnswer},
    {"choice right, asked to end", Way::EndRequest, oneQuestion, rightAnswerClosedInItsWait, kRightAnswer},
    {"choice wrong, 退出→", Way::ExitButton, oneQuestion, wrongAnswerClosedInItsWait, kWrongAnswer},
    {"choice wrong, asked to end", Way::EndRequest, oneQuestion, wrongAnswerClosedInItsWait, kWrongAnswer},
    {"word tab wrong, 退出→", Way::ExitButton, dictationOnApple, wrongWordClosedDuringItsSound, kWrongWord},
    {"word tab wrong, asked to end", Way::EndRequest, dictationOnApple, wrongWordClosedDuringItsSound,
     kWrongWord},
    {"a message box open, asked to end", Way::EndRequest, oneQuestion, finishedBoxOpenWhenAskedToEnd,
     joined({kRightAnswer, {"message 这个单元的简单测试完成!"}})},
};

TEST_F(ClosingDuringWaits, windowClosedInANestedLoop_outlivesTheHandlerWhichStopsThere_closingStepsOnce) {
    for (const ClosingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        startPlayer();
        // As the program opens it: shown (a request to end closes the windows that are shown), and deleted
        // once closed.
        window().setAttribute(Qt::WA_DeleteOnClose);
        window().show();
        c.arrange(*this);
        m_log.clear();

        QPointer<PlayerWindow> watched(m_window.get());
        c.act(*this, c.way);
        ASSERT_TRUE(watched) << "the window went while its handler was still running";
        EXPECT_EQ(m_log.take(), joined({c.callsBeforeTheClose, closedBy(c.way)}));
        EXPECT_TRUE(windowClosing(*m_window));
        EXPECT_TRUE(m_window->isHidden());

        // Back in the event loop the window goes, and its destruction runs no closing step again.
        PlayerWindow* window = m_window.release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(watched) << "the closed window stayed after the event loop ran";
        if (watched) m_window.reset(window);
        EXPECT_EQ(m_log.take(), std::vector<std::string>{});
        EXPECT_EQ(m_devices->programs.m_cleanedRunDirs.size(), 1U);
        m_messages.m_onShow = [this](const MessageRequest& box) {
            m_log.add("message " + gbkToUtf8(box.text));
        };
    }
}

} // namespace
