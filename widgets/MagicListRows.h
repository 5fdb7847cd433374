#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vordel::widgets {

// One row of the sortable list: a text per column and what travels with the
// row when rows are swapped (its image, the caller's parameter and its state
// bits).
struct MagicRow {
    std::vector<std::u16string> cells;
    int image = 0;
    std::intptr_t param = 0;     // owned by the caller (a record pointer, say)
    std::uint32_t state = 0;     // MagicRowState bits
};

// State bits of a row beyond selection and focus, which the view keeps.
enum MagicRowState : std::uint32_t {
    kRowDropHighlighted = 0x0008,
    kRowOverlayMask = 0x0F00,    // 1-based overlay image index << 8; 0 = none
};

enum class SortOrder { Ascending, Descending };

// The rows of the sortable list, Qt-free, with the list's own sorting: an
// in-place quicksort that swaps whole rows only when their keys differ (so
// its order of equal keys is its own, not a stable sort's). Texts compare by
// UTF-16 code units; numeric columns compare the cell's leading decimal
// number. Row and column indices outside the list are ignored.
class MagicListRows {
public:
    int columnCount() const { return m_columns; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    bool validColumn(int column) const { return column >= 0 && column < m_columns; }

    // Adds an empty column at the end of every row.
    void appendColumn();
    // Appends a row; `cells` beyond the column count are dropped, missing ones are empty.
    int appendRow(std::vector<std::u16string> cells);
    bool removeRow(int row);
    void clear() { m_rows.clear(); }

    const MagicRow& row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    MagicRow& row(int index) { return m_rows[static_cast<std::size_t>(index)]; }
    // The cell's text; empty outside the list.
    std::u16string_view cell(int row, int column) const;
    bool setCell(int row, int column, std::u16string text);
    // First row whose cell in `column` equals `text` exactly, else -1.
    int findRow(std::u16string_view text, int column) const;

    // Sorts rows low..high (high -1 = the last row) of `column` and returns
    // where every row came from: result[i] is the old index of the row now at
    // i. Nothing moves (identity result) when the column does not exist.
    std::vector<int> sortByText(int column, SortOrder order, int low = 0, int high = -1);
    std::vector<int> sortByNumber(int column, SortOrder order, int low = 0, int high = -1);

private:
    template <typename Key>
    std::vector<int> sortByKeys(std::vector<Key> keys, SortOrder order, int low, int high);

    int m_columns = 0;
    std::vector<MagicRow> m_rows;
};

// The leading decimal number of a cell as the list reads it: leading blanks,
// an optional sign, then digits; 0 when there is no number; clamped to int.
int leadingNumber(std::u16string_view text);

} // namespace vordel::widgets
