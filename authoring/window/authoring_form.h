#pragma once
// The form of AuthoringWindow: every control with its kind, name, parent, place, size, caption and look,
// parents first; and the columns of the region list.

#include "platform/form.h"
#include "platform/list_controls.h"

#include <cstddef>
#include <span>

namespace zorvel {

inline constexpr int kAuthoringWindowWidth = 1024;
inline constexpr int kAuthoringWindowHeight = 805;

// The drag timer's period in the form, and after every marker press.
inline constexpr int kDragTimerPeriod = 20;

std::span<const ControlSpec> authoringWindowForm();

// The 13 columns of 超级列表框1 (a RegionListRow), numbered from 0; width 0 hides a column.
std::span<const ListColumn> regionListColumns();

// The columns that refreshPage fills from a row of the region table.
enum RegionListColumn : int {
    kListId = 0,
    kListPage = 2,
    kListEnglish = 4,
    kListChinese = 5,
    kListX1 = 7,
    kListY1 = 8,
    kListX2 = 9,
    kListY2 = 10,
};
inline constexpr std::size_t kRegionListColumnCount = 13;

} // namespace zorvel
