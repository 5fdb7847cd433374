/*
 * Keeps the list's rows as UTF-16 texts per column, together with an image, a parameter and state
 * bits, and sorts them in place. sortByText and sortByNumber turn one column into a key per row
 * and hand the keys to sortByKeys. sortByKeys swaps rows, keys and an origin permutation together,
 * so the vector it returns tells where each row came from. appendColumn and appendRow keep every
 * row's cells vector at m_columns entries.
 */
#include "widgets/MagicListRows.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>

namespace vordel::widgets {

void MagicListRows::appendColumn()
{
    ++m_columns;
    // Each existing row gets an empty cell, so every cells vector keeps m_columns entries.
    for (MagicRow& row : m_rows)
        row.cells.emplace_back();
}

int MagicListRows::appendRow(std::vector<std::u16string> cells)
{
    // Truncates or pads to the column count: with 3 columns, {"a"} becomes {"a", "", ""}.
    cells.resize(static_cast<std::size_t>(m_columns));
    // A new row starts with image, parameter and state all zero.
    m_rows.push_back(MagicRow{std::move(cells), 0, 0, 0});
    return rowCount() - 1;
}

bool MagicListRows::removeRow(int row)
{
    if (!validRow(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    return true;
}

std::u16string_view MagicListRows::cell(int row, int column) const
{
    if (!validRow(row) || !validColumn(column))
        return {};
    // The view points into the stored string and stays usable only until that cell or the row
    // vector changes.
    return this->row(row).cells[static_cast<std::size_t>(column)];
}

bool MagicListRows::setCell(int row, int column, std::u16string text)
{
    if (!validRow(row) || !validColumn(column))
        return false;
    this->row(row).cells[static_cast<std::size_t>(column)] = std::move(text);
    return true;
}

int MagicListRows::findRow(std::u16string_view text, int column) const
{
    if (!validColumn(column))
        return -1;
    for (int i = 0; i < rowCount(); ++i) {
        // Compares code unit by code unit; among duplicates the first row wins.
        if (cell(i, column) == text)
            return i;
    }
    return -1;
}

std::vector<int> MagicListRows::sortByText(int column, SortOrder order, int low, int high)
{
    std::vector<std::u16string_view> keys;
    // For an invalid column the keys stay empty, which sortByKeys treats as nothing to sort.
    if (validColumn(column)) {
        keys.reserve(m_rows.size());
        // The views follow their rows: swapping rows swaps the cell buffers, not the strings' storage.
        for (const MagicRow& row : m_rows)
            keys.emplace_back(row.cells[static_cast<std::size_t>(column)]);
    }
    return sortByKeys(std::move(keys), order, low, high);
}

std::vector<int> MagicListRows::sortByNumber(int column, SortOrder order, int low, int high)
{
    std::vector<int> keys;
    if (validColumn(column)) {
        keys.reserve(m_rows.size());
        for (const MagicRow& row : m_rows)
            keys.push_back(leadingNumber(row.cells[static_cast<std::size_t>(column)]));
    }
    return sortByKeys(std::move(keys), order, low, high);
}

// The list's quicksort: middle pivot, scans bounded by the range, rows with
// equal keys never swapped. Ranges are independent once split, so the larger
// half is taken by the loop and only the smaller one recursed into (bounded
// stack depth, same result as sorting low part first).
template <typename Key>
std::vector<int> MagicListRows::sortByKeys(std::vector<Key> keys, SortOrder order, int low, int high)
{
    // origin starts as the identity and is permuted along with the rows.
    std::vector<int> origin(m_rows.size());
    std::iota(origin.begin(), origin.end(), 0);
    if (keys.empty())
        return origin;  // no such column
    // high -1 means the last row; both ends are then clipped to the existing rows.
    if (high == -1)
        high = rowCount() - 1;
    low = std::max(low, 0);
    high = std::min(high, rowCount() - 1);

    const bool ascending = order == SortOrder::Ascending;
    // Descending swaps the comparison's operands, so equal keys are never "before" each other in
    // either order.
    auto before = [ascending](const Key& a, const Key& b) { return ascending ? a < b : b < a; };
    auto swapRows = [&](int a, int b) {
        std::swap(m_rows[static_cast<std::size_t>(a)], m_rows[static_cast<std::size_t>(b)]);
        std::swap(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        std::swap(origin[static_cast<std::size_t>(a)], origin[static_cast<std::size_t>(b)]);
    };
    auto key = [&keys](int i) -> const Key& { return keys[static_cast<std::size_t>(i)]; };

    auto sortRange = [&](auto& self, int first, int last) -> void {
        while (first < last) {
            // The pivot is copied because swaps move keys; for text keys this copies the view, not
            // the string.
            const Key pivot = key(first + (last - first) / 2);
            int lo = first;
            int hi = last;
            while (lo <= hi) {
                // The bounds keep both scans inside the range even after the pivot's key has been
                // swapped elsewhere.
                while (lo < last && before(key(lo), pivot))
                    ++lo;
                while (hi > first && before(pivot, key(hi)))
                    --hi;
                if (lo <= hi) {
                    // Equal keys are stepped past without a swap, which is why this sort orders
                    // equal keys in its own way.
                    if (key(lo) != key(hi))
                        swapRows(lo, hi);
                    ++lo;
                    --hi;
                }
            }
            // Now first..hi and lo..last remain; recurse into the smaller one.
            if (hi - first < last - lo) {
                if (first < hi)
                    self(self, first, hi);
                first = lo;
            } else {
                if (lo < last)
                    self(self, lo, last);
                last = hi;
            }
        }
    };
    sortRange(sortRange, low, high);
    return origin;
}

int leadingNumber(std::u16string_view text)
{
    std::size_t i = 0;
    // Blanks are the space and the control characters from tab through carriage return.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min<long long>(number * 10 + (text[i] - u'0'), static_cast<long long>(INT_MAX) + 1);
    // Positive values above INT_MAX clamp to it, so "9999999999" gives INT_MAX.
    return static_cast<int>(std::clamp<long long>(negative ? -number : number, INT_MIN, INT_MAX));
}

} // namespace vordel::widgets
