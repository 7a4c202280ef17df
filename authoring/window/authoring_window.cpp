#include "authoring/window/authoring_window.h"

#include "authoring/tool_globals.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_form.h"
#include "common/ini.h"
#include "common/page_archive.h"
#include "common/page_folder.h"
#include "common/page_image.h"
#include "common/paths.h"
#include "common/process.h"
#include "common/region_table.h"
#include "common/settings.h"
#include "platform/list_controls.h"
#include "platform/message_box.h"
#include "platform/page_picture.h"
#include "platform/picture_box.h"
#include "platform/qt_text.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zorvel {

namespace {

using namespace authoring_controls;

// The page items: every even page from 2 to 70.
constexpr int kFirstPage = 2;
constexpr int kLastPage = 70;

const char* const kPageSection = "DIY页码";
const char* const kPageKey = "第几页";

QAction* addMenuItem(QMenu* menu, const char* name) {
    QAction* action = menu->addAction(qtUtf8(name));
    action->setObjectName(qtUtf8(name));
    return action;
}

} // namespace

AuthoringWindow::AuthoringWindow(ToolGlobals& globals, std::span<const unsigned char> pageArchive,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_globals(globals), m_pageArchive(pageArchive),
      m_balloonTip(QPixmap(QString::fromUtf8(kBalloonIcon))),
      m_dragTimer(kDragTimerPeriod), // it ticks from the moment the window is created
      m_lifetime(this, [this] { onAuthoringWindowDestroying(*this); }) {
    setObjectName(QStringLiteral("AuthoringWindow"));
    setWindowTitle(qtUtf8("点读制作"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the screen when it is created; the created event moves its top edge to 0.
    const ScreenSize screen = screenSize();
    setGeometry((screen.width - kAuthoringWindowWidth) / 2, (screen.height - kAuthoringWindowHeight) / 2,
                kAuthoringWindowWidth, kAuthoringWindowHeight);

    // The unpack and the database keying are the longest parts of the start and need nothing of the
    // form: they run while it is built. The player empties book_pic when it closes, right after starting
    // the tool; the lock, held until the last image is written, makes the clean-up wait for it so that it
    // never deletes halfway.
    m_pageUnpack = std::async(std::launch::async, [archive = m_pageArchive] {
        PageFolderLock lock = lockPageFolder();
        unpackPageArchive(archive, std::thread::hardware_concurrency());
    });
    // The password is a setting; it is passed on and never shown.
    m_databaseOpen = std::async(std::launch::async, [this] {
        return openDatabase(m_connection, databaseFile(), databasePassword());
    });

    // Two menus that never show as a menu bar, only popped up at the pointer.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(qtUtf8("菜单"));
    m_deleteRowAction = addMenuItem(m_listMenu, "删除选中行");
    m_helpMenu = new QMenu(this);
    m_helpMenu->setObjectName(qtUtf8("帮助"));
    m_aboutAction = addMenuItem(m_helpMenu, "关于");
    m_exitAction = addMenuItem(m_helpMenu, "退出程序");

    m_form = buildForm(this, authoringWindowForm());
    setListColumns(get<QTreeWidget>(超级列表框1), regionListColumns());
}

void AuthoringWindow::awaitPageUnpack() {
    if (m_pageUnpack.valid()) m_pageUnpack.get();
}

bool AuthoringWindow::awaitDatabaseOpen() {
    return m_databaseOpen.valid() && m_databaseOpen.get();
}

AuthoringWindow::~AuthoringWindow() {
    // Also when the created event never ran: the closing steps start the player, which must not find an
    // unpack still writing.
    awaitPageUnpack();
    static_cast<void>(awaitDatabaseOpen());
    m_lifetime.runClosingSteps();
    setPageImageFallback({}); // the archive need not outlive the window
}

Text currentPage(const AuthoringWindow& window) {
    return currentItemText(window.get<QComboBox>(组合框_页码));
}

void selectPageByText(AuthoringWindow& window, const Text& text) {
    selectItemBeginningWith(window.get<QComboBox>(组合框_页码), text);
}

void onAuthoringWindowCreated(AuthoringWindow& window) {
    window.move(window.x(), 0);
    // The player empties book_pic when it closes, right after starting the tool: a page whose file is gone
    // is read from this same archive.
    setPageImageFallback(window.pageArchive());
    // The page items are not sorted; nothing is selected yet.
    if (auto* pages = window.get<QComboBox>(组合框_页码)) {
        for (int page = kFirstPage; page <= kLastPage; page += 2)
            pages->addItem(QString::number(page));
        pages->setCurrentIndex(-1);
    }
    // The open is not tested: without a database every statement fails and the list stays empty; the failure
    // log says why.
    static_cast<void>(window.awaitDatabaseOpen());
    window.recordSet().bind(window.databaseConnection());
    if (QWidget* exit = window.control(图形按钮1)) exit->setToolTip(qtUtf8("退出"));
    if (QWidget* shop = window.control(图片框_版权_5)) shop->setToolTip(qtUtf8(kShopTip));
    // Once the database is open, since refreshPage lists the remembered page's rows from it.
    selectPageByText(window, readIniValue(settingsFile(), gbk(kPageSection), gbk(kPageKey)));
    // Unpacked to its end before the page is shown and before any input.
    window.awaitPageUnpack();
    refreshPage(window);
    BalloonTip& tips = window.balloonTip();
    tips.attachToolTip(window.control(超级链接框_版权_4), qtUtf8(kShopTip));
    tips.attachToolTip(window.control(图片框_微信公众号), qtUtf8(kWechatTip));
    tips.attachToolTip(window.control(超级按钮_定位框复位), qtUtf8("定位框位置错乱，请点击这里。"));
}

namespace {

// The region list's lines from the rows of a page, each text read from its row as the list shows it. No
// order clause: the rows come as the database gives them. An empty page is rejected, and a rejected
// statement counts -1 rows: the list stays empty.
class RegionListTexts : public ListTexts {
  public:
    RegionListTexts(RecordSet& records, const Text& page) {
        static_cast<void>(openPageRegions(records, page, RegionOrder::AsStored));
        namespace rt = region_table;
        // Each listed column by its place in the row, the name looked up once rather than on every row.
        m_fields.fill(-1);
        m_fields[kListId] = records.fieldPosition(regionTableText(rt::kId));
        m_fields[kListPage] = records.fieldPosition(regionTableText(rt::kPage));
        m_fields[kListEnglish] = records.fieldPosition(regionTableText(rt::kEnglish));
        m_fields[kListChinese] = records.fieldPosition(regionTableText(rt::kChinese));
        m_fields[kListX1] = records.fieldPosition(regionTableText(rt::kX1));
        m_fields[kListY1] = records.fieldPosition(regionTableText(rt::kY1));
        m_fields[kListX2] = records.fieldPosition(regionTableText(rt::kX2));
        m_fields[kListY2] = records.fieldPosition(regionTableText(rt::kY2));
        m_rows = records.takeRows();
    }

    std::size_t lineCount() const override { return m_rows.rowCount(); }
    Text text(std::size_t line, std::size_t column) const override {
        return column < m_fields.size() ? m_rows.fieldText(line, m_fields[column]) : Text();
    }

  private:
    std::array<int, kRegionListColumnCount> m_fields{};
    RecordRows m_rows;
};

std::shared_ptr<const ListTexts> regionListTexts(RecordSet& records, const Text& page) {
    return std::make_shared<const RegionListTexts>(records, page);
}

} // namespace

void refreshPage(AuthoringWindow& window) {
    // The page's rows are read on a worker while the picture is decoded and scaled here: nothing else uses
    // the record set or its connection meanwhile, and the list takes the lines once both are done.
    std::future<std::shared_ptr<const ListTexts>> lines;
    try {
        lines = std::async(std::launch::async, regionListTexts, std::ref(window.recordSet()),
                           currentPage(window));
    } catch (const std::system_error&) {
        // No thread to be had: read after the picture.
    }
    showPagePicture(window);
    replaceListLines(window.get<QTreeWidget>(超级列表框1),
                     lines.valid() ? lines.get() : regionListTexts(window.recordSet(), currentPage(window)));
}

void showPagePicture(AuthoringWindow& window) {
    showPagePicture(window.get<PictureBox>(图片框_底图), window.globals().pageImageBytes,
                    currentPage(window));
}

void refillRegionList(AuthoringWindow& window) {
    replaceListLines(window.get<QTreeWidget>(超级列表框1),
                     regionListTexts(window.recordSet(), currentPage(window)));
}

void onPageComboItemSelected(AuthoringWindow& window) {
    refreshPage(window);
}

void onExitPictureButtonClicked(AuthoringWindow& window) {
    const MessageAnswer answer =
        showMessage(gbk("确定要退出吗？\r\n\r\n如果被360等卫士软件拦截，请放行。\r\n\r\n即将启动点读软件。"),
                    MessageButtons::YesNo, gbk("退出提示"));
    if (answer == MessageAnswer::Yes) window.close();
}

void onExitMenuSelected(AuthoringWindow& window) {
    window.close();
}

void onAuthoringWindowDestroying(AuthoringWindow& window) {
    // Also with no page selected: the key stays, with an empty value. A failed write is not reported.
    writeIniValue(settingsFile(), gbk(kPageSection), gbk(kPageKey), currentPage(window));
    // The player's path is its whole command line; the tool does not wait for it to end.
    startProgram(runDirectory() / kPlayerProgramName);
}

} // namespace zorvel
