#pragma once

#include <cstdint>

namespace viewer {

// The event list's paging rule: 100 events a page, pages 1-based.
namespace EventPaging {

// The three ways to turn a page: the previous and next keys, Enter in the page edit.
enum class PageKey { Previous, Next, Enter };

// Outcome of a page turn: the page to write back to the page edit, and
// whether it differs from the current page (so the list is read again).
struct PageTurn {
    int page = 1;
    bool changed = false;

    friend bool operator==(const PageTurn&, const PageTurn&) = default;
};

// Page count of a day with `records` events: records / 100 + 1 (exactly 100
// events give a second, empty page).
int pageCount(std::uint32_t records);

// Applies `key` to the number typed in the page edit: previous takes 1 for 0,
// one less when the edit shows the current page above 1, else the typed page;
// next takes one more when the edit shows the current page, else the typed
// page, and 1 for 0; Enter takes 1 for 0. The result is clamped to 1..count.
PageTurn turnPage(PageKey key, int typed, int current, int count);

} // namespace EventPaging
} // namespace viewer
