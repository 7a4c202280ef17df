// closing_in_nested_loop LOOP WAY: a program built as the player and the tool are (the real windows, waits,
// message boxes, modal move and termination-signal handling), which puts one handler into a nested loop
// and closes its window from inside that loop. The test that starts it expects it to end by itself with
// exit code 0.
//   LOOP: choice-right, choice-wrong (the choice test's waits), word-wrong (the word tab's), message-box
//         (the box "这个单元的简单测试完成!"), marker-move (the tool's corner marker moving with the mouse)
//   WAY:  button (the exit button, its question answered Yes in the real box) or signal (SIGTERM, sent to
//         itself so that it surely arrives inside the loop)
// Exit codes besides the program's own: 2 wrong arguments, 3 the close did not come inside the loop,
// 77 the content has no questions or regions for the case.

#include "authoring/app.h"
#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_window.h"
#include "platform/form.h"
#include "platform/open_windows.h"
#include "platform/qt_text.h"
#include "platform/termination_signals.h"
#include "platform/window_lifetime.h"
#include "player/app.h"
#include "player/player_globals.h"
#include "player/regions/page_regions.h"
#include "player/window/player_controls.h"
#include "player/window/player_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <csignal>
#include <string>

#include <unistd.h>

namespace {

using namespace zorvel;

constexpr int kWrongArguments = 2;
constexpr int kClosedOutsideTheLoop = 3;
constexpr int kNothingToAsk = 77;

// Notes whether the window's close came while a nested loop ran.
class CloseWatch : public QObject {
  public:
    explicit CloseWatch(QWidget* window) { window->installEventFilter(this); }
    bool m_closed = false;
    bool m_closedInside = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && !m_closed) {
            m_closed = true;
            m_closedInside = nestedLoopRunning();
        }
        return false;
    }
};

// Presses Yes in the message box that shows next.
void answerYesSoon() {
    QTimer::singleShot(100, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
}

// Closes the window the way asked, from inside the loop that runs when this is called.
void closeFromInside(bool bySignal, QAbstractButton* exitButton) {
    if (bySignal) {
        ::kill(::getpid(), SIGTERM);
        return;
    }
    answerYesSoon();
    exitButton->click();
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Runs the loop until the program ends; the program's exit code, or kClosedOutsideTheLoop.
int runToTheEnd(QApplication& app, const CloseWatch& watch) {
    const int code = app.exec();
    deleteOpenWindows();
    return watch.m_closedInside || code == kNothingToAsk ? code : kClosedOutsideTheLoop;
}

int runPlayer(QApplication& app, const std::string& loop, bool bySignal) {
    using namespace player_controls;
    PlayerGlobals globals{RealDevices{}};
    int code = 0;
    {
        PlayerWindow* window = openPlayerWindow(globals);
        CloseWatch watch(window);
        auto* exitButton = window->get<QAbstractButton>(超级按钮_退出2);
        const auto click = [window](ControlName button) { window->get<QAbstractButton>(button)->click(); };
        QTimer::singleShot(0, window, [&] {
            if (loop == "word-wrong") {
                for (int page = 2; page <= 72 && globals.pageRegions.empty(); page += 2) {
                    globals.currentPage = page;
                    loadPageRegions(*window);
                }
                click(超级按钮_简单测试);
                click(图形按钮_单元_单词_1);
                if (globals.wordItems.empty()) return QCoreApplication::exit(kNothingToAsk);
                setCaption(window->control(编辑框_单词英文), gbk("不是这个词"));
                QTimer::singleShot(100, [&] { closeFromInside(bySignal, exitButton); });
                click(按钮_单词测试_判断);
                return;
            }
            click(超级按钮_简单测试);
            if (globals.choiceQuestions.empty()) return QCoreApplication::exit(kNothingToAsk);
            if (loop == "message-box") globals.currentQuestion = globals.choiceQuestionCount;
            // An option is right when its first byte is the question's right letter.
            const TextRow& question =
                globals.choiceQuestions.at(static_cast<std::size_t>(globals.currentQuestion - 1));
            const bool wantRight = loop != "choice-wrong";
            ControlName pressed = 标签_选择A;
            const std::pair<ControlName, std::size_t> options[] = {
                {标签_选择A, 2}, {标签_选择B, 3}, {标签_选择C, 4}};
            for (const auto& [label, column] : options) {
                const Text& option = question.at(column);
                if (!option.empty() && (option.substr(0, 1) == question.at(5)) == wantRight) pressed = label;
            }
            // After the right answer's wait the box shows; the close comes while it shows.
            QTimer::singleShot(loop == "message-box" ? 600 : 100,
                               [&] { closeFromInside(bySignal, exitButton); });
            QWidget* label = window->control(pressed);
            const QPoint at = label->mapToGlobal(QPoint(5, 5));
            sendMouse(label, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        });
        code = runToTheEnd(app, watch);
    }
    return code;
}

int runTool(QApplication& app, bool bySignal) {
    using namespace authoring_controls;
    ToolGlobals globals;
    int code = 0;
    {
        AuthoringWindow* window = openAuthoringWindow(globals, {});
        CloseWatch watch(window);
        QWidget* marker = window->control(标签_左上);
        auto* exitButton = window->get<QAbstractButton>(图形按钮1);
        QTimer::singleShot(0, window, [&] {
            const QPoint pressed = marker->mapToGlobal(QPoint(12, 9));
            // The button stays down: the marker keeps moving until the close.
            QTimer::singleShot(100, [&, pressed] {
                sendMouse(marker, QEvent::MouseMove, pressed + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
                closeFromInside(bySignal, exitButton);
            });
            sendMouse(marker, QEvent::MouseButtonPress, pressed, Qt::LeftButton, Qt::LeftButton);
        });
        code = runToTheEnd(app, watch);
    }
    freeToolGlobals(globals);
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zorvel::handleTerminationSignals(&app, zorvel::closeOpenWindows);
    if (argc != 3) return kWrongArguments;
    const std::string loop = argv[1];
    const std::string way = argv[2];
    if (way != "button" && way != "signal") return kWrongArguments;
    if (loop == "marker-move") return runTool(app, way == "signal");
    if (loop == "choice-right" || loop == "choice-wrong" || loop == "word-wrong" || loop == "message-box")
        return runPlayer(app, loop, way == "signal");
    return kWrongArguments;
}
