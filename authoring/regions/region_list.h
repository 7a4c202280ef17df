#pragma once
// The stored rows of the current page in 超级列表框1: picking a line loads it into the markers, the frame,
// the input panel and the page; 添加 and 修改 store the marked region, 删除选中行 deletes the selected row.
// Every statement runs on 数据库连接1 with bound values; its result is not reported, but after each of
// the three the list is refilled from the table, so a statement the database refused shows as no change.
// The page picture stays as shown: a store does not read the page image again.

#include "common/region_table.h"
#include "common/text.h"

#include <string_view>

class QPoint;

namespace zorvel {

class AuthoringWindow;

// Every "'" becomes "’" (GBK A1 AF); nothing else changes. "'" is never a GBK trail byte.
Text withTypographicApostrophes(std::string_view text);

// What 添加 and 修改 store: the current page, the two texts as typed (apostrophes replaced) and RegionRect
// from the markers.
RegionEdit regionEditFromWindow(const AuthoringWindow& window);

// The selected line: markers, frame, panel (when following), texts, then the page (no refreshPage).
void onRegionListRowSelected(AuthoringWindow& window);
// A right press on the list pops up 菜单 at the pointer + (3, 3) when the list has lines.
void onRegionListRightMousePressed(AuthoringWindow& window, const QPoint& pointer);
void onAddButtonClicked(AuthoringWindow& window);
void onModifyButtonClicked(AuthoringWindow& window);
void onDeleteRowMenuSelected(AuthoringWindow& window);

void connectRegionList(AuthoringWindow& window);

} // namespace zorvel
