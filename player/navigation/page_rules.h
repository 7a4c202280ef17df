#pragma once
// The page arithmetic of the page handlers, on plain numbers. Pages are even numbers from 0 (the cover)
// to 72; each rule keeps a page within 0 to 72 when it was within 0 to 72 before, and never overflows
// whatever page it is given (the remembered page may be any integer).

#include <optional>
#include <string_view>
#include <vector>

namespace zorvel {

inline constexpr int kCoverPage = 0;
inline constexpr int kLastPage = 72;

// Where a turn goes and what it shows besides the page image.
struct PageTurn {
    int page = kCoverPage;
    bool coverShown = false;   // the cover panel at (48, 32); hidden otherwise
    bool regionsLoaded = true; // loadPageRegions runs for the page reached
};

// 后页: two pages on; past 72 it stays on 72 and its regions are not loaded again.
PageTurn nextPageTurn(int currentPage);
// 前页: two pages back; at 0 or below it is the cover, with the cover panel; the regions always load.
PageTurn previousPageTurn(int currentPage);
// 转到 with the text of 编辑框_到第几页 (GBK): nothing when it is refused (empty, or its text-to-integer
// value is 0, as letters are); else 0 for p <= 0, 72 for p >= 72, otherwise p rounded down to even.
// The cover panel stays hidden, also on page 0.
std::optional<PageTurn> goToPageTurn(std::string_view editText);

// The pages one turn of 后页 or 前页 away from page, without page itself, the next one first: the
// spreads worth preparing while page is shown.
std::vector<int> neighbouringSpreads(int page);

} // namespace zorvel
