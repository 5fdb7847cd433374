/*
 * Turns a page key and the number typed in the page edit into the page to show, and gives a day's
 * page count. requestedPage works out the page the key asks for; turnPage clamps it to 1..count
 * and reports whether it differs from the current page.
 */
#include "viewer/search/EventPaging.h"

#include <algorithm>

namespace viewer::EventPaging {
namespace {

constexpr std::uint32_t kRecordsPerPage = 100;

int requestedPage(PageKey key, int typed, int current)
{
    switch (key) {
    case PageKey::Previous:
        if (typed == 0)
            return 1;
        // Example: typed 3 on current 3 gives 2; typed 1 on current 1 stays 1, and typed 5 on
        // current 3 jumps straight to 5.
        return typed == current && typed > 1 ? typed - 1 : typed;
    case PageKey::Next: {
        const int page = typed == current ? typed + 1 : typed;
        return page == 0 ? 1 : page;
    }
    case PageKey::Enter:
        return typed == 0 ? 1 : typed;
    }
    return typed;
}

} // namespace

int pageCount(std::uint32_t records)
{
    return static_cast<int>(records / kRecordsPerPage) + 1;
}

PageTurn turnPage(PageKey key, int typed, int current, int count)
{
    // A typed page below 1 (only possible from a damaged edit) is read as page 1.
    const int page = std::clamp(requestedPage(key, typed, current), 1, std::max(count, 1));
    return PageTurn{page, page != current};
}

} // namespace viewer::EventPaging
