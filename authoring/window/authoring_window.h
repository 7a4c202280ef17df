#pragma once
// AuthoringWindow: the tool's only main window, built from its form. The components without a window of
// their own (database connection, record set, balloon tips, the drag timer, the two pop-up menus) are
// members.

#include "common/database.h"
#include "platform/balloon_tip.h"
#include "platform/form.h"
#include "platform/form_timer.h"
#include "platform/window_lifetime.h"

#include <QPoint>
#include <QWidget>

#include <future>
#include <span>

class QAction;
class QMenu;

namespace zorvel {

struct ToolGlobals;

// The pop-up menus open with their top-left corner this far right of and below the pointer.
inline constexpr QPoint kPopupMenuOffset(3, 3);

class AuthoringWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthoringWindow)
  public:
    // Builds the form, centred on the screen; connectAuthoringWindow (authoring/app.h) connects the
    // handlers. pageArchive: the page archive the program carries (ZIP压缩1 unpacks it); it must outlive
    // the window. The unpack and the database open start on worker threads before the form is built, so
    // that they run while it is; the created event waits for them. The window deletes itself when it closes.
    // onAuthoringWindowDestroying runs once: when it closes or, deleted without being closed, when it is
    // destroyed. A close during a nested loop of one of its handlers defers the deletion until that handler
    // has returned (window_lifetime.h).
    AuthoringWindow(ToolGlobals& globals, std::span<const unsigned char> pageArchive,
                    QWidget* parent = nullptr);
    ~AuthoringWindow() override;

    ToolGlobals& globals() const { return m_globals; }
    std::span<const unsigned char> pageArchive() const { return m_pageArchive; }
    const Form& form() const { return m_form; }
    // The checked lookups (see Form).
    QWidget* control(ControlName name) const { return m_form.control(name); }
    template <class T> T* get(ControlName name) const { return m_form.get<T>(name); }

    Connection& databaseConnection() { return m_connection; } // 数据库连接1
    RecordSet& recordSet() { return m_recordSet; }            // 记录集1
    BalloonTip& balloonTip() { return m_balloonTip; }         // 气球提示框1
    FormTimer& dragTimer() { return m_dragTimer; }            // 时钟_左上右下
    QMenu& listMenu() const { return *m_listMenu; }           // 菜单: 删除选中行
    QMenu& helpMenu() const { return *m_helpMenu; }           // 帮助: 关于, 退出程序
    QAction& deleteRowAction() const { return *m_deleteRowAction; }
    QAction& aboutAction() const { return *m_aboutAction; }
    QAction& exitAction() const { return *m_exitAction; }

    // Returns once the page archive is unpacked to its end (at once when already waited for).
    void awaitPageUnpack();
    // Returns once the database open has ended: whether it opened (false when already waited for).
    bool awaitDatabaseOpen();

  private:
    ToolGlobals& m_globals;
    std::span<const unsigned char> m_pageArchive;
    Connection m_connection;
    // Destroyed before the connection and the archive they use, which joins their threads.
    std::future<void> m_pageUnpack;
    std::future<bool> m_databaseOpen;
    RecordSet m_recordSet;
    BalloonTip m_balloonTip;
    FormTimer m_dragTimer;
    QMenu* m_listMenu = nullptr; // owned by the window
    QMenu* m_helpMenu = nullptr;
    QAction* m_deleteRowAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_exitAction = nullptr;
    Form m_form;
    WindowLifetime m_lifetime;
};

// The created event, in this order: top edge to 0, the 35 page items, the database, the tool tips, the
// remembered page, the page archive unpacked (to its end, before any input), refreshPage, the balloon tips.
void onAuthoringWindowCreated(AuthoringWindow& window);
// Shows the page of the current item of 组合框_页码: its picture as showPagePicture shows it and its rows as
// refillRegionList lists them, the rows read while the picture is decoded.
void refreshPage(AuthoringWindow& window);
// The image of the current page in 图片框_底图, read and decoded afresh.
void showPagePicture(AuthoringWindow& window);
// The rows of the current page in 超级列表框1, in the order the database gives them; the picture is left
// as it is.
void refillRegionList(AuthoringWindow& window);
// The user picked an item of 组合框_页码.
void onPageComboItemSelected(AuthoringWindow& window);
// 图形按钮1: asks, and closes the window on Yes.
void onExitPictureButtonClicked(AuthoringWindow& window);
// 退出程序 of the menu 帮助: closes the window without asking.
void onExitMenuSelected(AuthoringWindow& window);
// Every destruction of the window: the INI value of section "DIY页码" := the current page item (empty
// when none), then the player beside the tool is started without waiting for it to end.
void onAuthoringWindowDestroying(AuthoringWindow& window);

// The page of the current item of 组合框_页码; empty when no item is selected.
Text currentPage(const AuthoringWindow& window);
// Selects the first page item that begins with text, without regard to case; no refreshPage.
void selectPageByText(AuthoringWindow& window, const Text& text);

} // namespace zorvel
