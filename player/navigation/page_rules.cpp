/*
 * Turns the remembered page into the next spread, the previous spread, a typed page, or the
 * spreads one turn away. Each rule works on plain ints and returns where to go and what shows with
 * it.
 */
#include "player/navigation/page_rules.h"

#include "common/text.h"

#include <algorithm>
#include <climits>

namespace zorvel {

namespace {

// page + step, held within the range of int (only pages far outside 0..72 reach its ends).
int stepped(int page, int step) {
    // The sum is taken in long long so that INT_MAX + 2 cannot overflow, then clamped back:
    // INT_MAX + 2 stays INT_MAX.
    const long long moved = static_cast<long long>(page) + step;
    return static_cast<int>(std::clamp<long long>(moved, INT_MIN, INT_MAX));
}

} // namespace

PageTurn nextPageTurn(int currentPage) {
    const int page = stepped(currentPage, 2);
    // 70 goes to 72 with its regions loaded; 72 goes to 74, which is past the end, so the page
    // stays on 72 without a reload.
    if (page <= kLastPage) return {.page = page, .coverShown = false, .regionsLoaded = true};
    return {.page = kLastPage, .coverShown = false, .regionsLoaded = false};
}

PageTurn previousPageTurn(int currentPage) {
    const int page = stepped(currentPage, -2);
    if (page <= kCoverPage) return {.page = kCoverPage, .coverShown = true, .regionsLoaded = true};
    return {.page = page, .coverShown = false, .regionsLoaded = true};
}

std::optional<PageTurn> goToPageTurn(std::string_view editText) {
    if (editText.empty()) return std::nullopt;
    const int p = textToInt(editText);
    if (p == 0) return std::nullopt;
    int page = p / 2 * 2; // toward zero, as trunc(p / 2) x 2
    // -3 would give -2 above, so every p below 0 becomes the cover instead; p == 0 was already
    // refused.
    if (p <= 0) page = kCoverPage;
    if (p >= kLastPage) page = kLastPage;
    return PageTurn{.page = page, .coverShown = false, .regionsLoaded = true};
}

std::vector<int> neighbouringSpreads(int page) {
    std::vector<int> pages;
    // At 72 the next turn stays on 72, and at 0 the previous turn stays on 0, so page itself is
    // dropped: at 72 only 70 remains.
    for (const int neighbour : {nextPageTurn(page).page, previousPageTurn(page).page})
        if (neighbour != page && std::find(pages.begin(), pages.end(), neighbour) == pages.end())
            pages.push_back(neighbour);
    return pages;
}

} // namespace zorvel
