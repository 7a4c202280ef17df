#include "authoring/regions/region_list.h"

#include "authoring/markers/corner_markers.h"
#include "authoring/window/authoring_controls.h"
#include "authoring/window/authoring_form.h"
#include "authoring/window/authoring_window.h"
#include "platform/control_events.h"
#include "platform/form.h"
#include "platform/list_controls.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTreeWidget>

namespace zorvel {

namespace {

using namespace authoring_controls;

// The right single quotation mark U+2019 in GBK.
constexpr std::string_view kTypographicApostrophe = "\xA1\xAF";

QTreeWidget* regionList(const AuthoringWindow& window) {
    return window.get<QTreeWidget>(超级列表框1);
}

// The integer at the start of a column text ("345.00000000" is 345); 0 when there is none.
int columnNumber(const QTreeWidget* list, int line, int column) {
    return textToInt(listText(list, line, column));
}

// "添加" and "修改" refuse an English or Chinese text without any character; spaces count.
bool textsEntered(const AuthoringWindow& window) {
    if (!caption(window.control(编辑框_英文)).empty() && !caption(window.control(编辑框_中文)).empty())
        return true;
    showMessage(gbk("中英文必须输入！"), MessageButtons::Ok, gbk("输入提示"));
    return false;
}

} // namespace

Text withTypographicApostrophes(std::string_view text) {
    Text result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\'')
            result += kTypographicApostrophe;
        else
            result += c;
    }
    return result;
}

RegionEdit regionEditFromWindow(const AuthoringWindow& window) {
    return RegionEdit{currentPage(window), withTypographicApostrophes(caption(window.control(编辑框_英文))),
                      withTypographicApostrophes(caption(window.control(编辑框_中文))),
                      regionRectFromMarkers(window)};
}

void onRegionListRowSelected(AuthoringWindow& window) {
    const QTreeWidget* list = regionList(window);
    const int line = selectedListLine(list);
    if (line < 0) return;
    // The inverse of storing: the marker sizes are read, not assumed.
    QWidget* topLeft = window.control(标签_左上);
    const QRect topLeftRect = controlRect(topLeft);
    moveControl(topLeft, columnNumber(list, line, kListX1) - topLeftRect.width(),
                columnNumber(list, line, kListY1) - topLeftRect.height());
    moveControl(window.control(标签_右下), columnNumber(list, line, kListX2),
                columnNumber(list, line, kListY2));
    updateFrameFromTopLeft(window);
    updateFrameFromBottomRight(window);
    // The panel follows also after a warning.
    if (panelFollowsMarker(window)) placePanelAtBottomRightMarker(window, kPanelBelowMarkerAfterDrag);
    setCaption(window.control(编辑框_英文), listText(list, line, kListEnglish));
    setCaption(window.control(编辑框_中文), listText(list, line, kListChinese));
    // No item-selected event: the list is not rebuilt and the line stays selected.
    selectPageByText(window, listText(list, line, kListPage));
}

void onRegionListRightMousePressed(AuthoringWindow& window, const QPoint& pointer) {
    if (listLineCount(regionList(window)) == 0) return;
    window.listMenu().popup(pointer + kPopupMenuOffset);
}

void onAddButtonClicked(AuthoringWindow& window) {
    if (!textsEntered(window)) return;
    // Without a page the edit stores nothing, as the database rejects a statement without one. A refusal is
    // not shown; the failure log has it.
    static_cast<void>(insertRegion(window.databaseConnection(), regionEditFromWindow(window)));
    refillRegionList(window);
}

void onModifyButtonClicked(AuthoringWindow& window) {
    const QTreeWidget* list = regionList(window);
    const int line = selectedListLine(list);
    if (line < 0) {
        showMessage(gbk("选择列表中要修改的行。"), MessageButtons::Ok, gbk("删除出错提示"));
        return;
    }
    if (!textsEntered(window)) return;
    const long long id = textToInt(listText(list, line, kListId));
    static_cast<void>(updateRegion(window.databaseConnection(), id, regionEditFromWindow(window)));
    refillRegionList(window);
}

void onDeleteRowMenuSelected(AuthoringWindow& window) {
    const QTreeWidget* list = regionList(window);
    const int line = selectedListLine(list);
    // The ID goes as listed; with no line selected it is empty and nothing is deleted.
    static_cast<void>(deleteRegion(window.databaseConnection(), listText(list, line, kListId)));
    // The list is refilled from the table, as after 添加 and 修改: a row the database kept (locked, say)
    // stays listed rather than vanishing from the list while the player still reads it.
    refillRegionList(window);
}

void connectRegionList(AuthoringWindow& window) {
    AuthoringWindow* w = &window;
    if (QTreeWidget* list = regionList(window)) {
        QObject::connect(list, &QTreeWidget::itemSelectionChanged, w, [w] { onRegionListRowSelected(*w); });
        // The press is taken: a right press pops the menu up and leaves the selection as it was.
        onMousePressed(list->viewport(), [w](const ControlMouseEvent& event) {
            if (event.button != Qt::RightButton) return false;
            onRegionListRightMousePressed(*w, event.globalPosition);
            return true;
        });
    }
    connectControl<QAbstractButton>(window.form(), 超级按钮_添加, &QAbstractButton::clicked, w,
                                    [w] { onAddButtonClicked(*w); });
    connectControl<QAbstractButton>(window.form(), 超级按钮_修改, &QAbstractButton::clicked, w,
                                    [w] { onModifyButtonClicked(*w); });
    QObject::connect(&window.deleteRowAction(), &QAction::triggered, w, [w] { onDeleteRowMenuSelected(*w); });
}

} // namespace zorvel
