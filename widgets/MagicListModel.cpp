/*
 * Adapts MagicListRows to a Qt table model, converting between QString and UTF-16 at each
 * boundary. Every change to the store is wrapped in begin/end insert, remove or reset calls, or
 * followed by dataChanged or headerDataChanged, so attached views stay in step. m_columns holds
 * each column's title, alignment and header bitmap and is indexed by the same column numbers as
 * the row store. sortRows lets the store reorder rows, then remaps persistent indexes so
 * selections follow their rows.
 */
#include "widgets/MagicListModel.h"

namespace vordel::widgets {
namespace {

std::u16string utf16(const QString& text)
{
    return text.toStdU16String();
}

QString qstring(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

int MagicListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children, so any valid parent yields zero rows,
    // and likewise zero columns.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int MagicListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.columnCount();
}

QVariant MagicListModel::data(const QModelIndex& index, int role) const
{
    // Indexes are checked against the store before any cell is read, so stale ones give an empty
    // QVariant.
    if (!index.isValid() || !m_rows.validRow(index.row()) || !m_rows.validColumn(index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole: return qstring(m_rows.cell(index.row(), index.column()));
    // Cells get the column's alignment as stored, while headers add vertical centering.
    case Qt::TextAlignmentRole: return QVariant::fromValue(columnAlignment(index.column()));
    default: return {};
    }
}

QVariant MagicListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections go to the base class's handling.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& column = m_columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole: return column.title;
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    // A null pixmap means no bitmap and is returned as an empty QVariant.
    case Qt::DecorationRole: return column.headerBitmap.isNull() ? QVariant() : QVariant(column.headerBitmap);
    default: return {};
    }
}

int MagicListModel::appendColumn(const QString& title, Qt::Alignment alignment)
{
    // The new column's index is the current count, read before the store grows.
    const int column = m_rows.columnCount();
    beginInsertColumns({}, column, column);
    m_rows.appendColumn();
    // m_columns must grow together with the store's column count, because headerData and
    // columnAlignment index it by column.
    m_columns.push_back(Column{title, alignment, {}});
    endInsertColumns();
    return column;
}

Qt::Alignment MagicListModel::columnAlignment(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return Qt::AlignLeft;
    return m_columns[static_cast<std::size_t>(column)].alignment;
}

void MagicListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    m_columns[static_cast<std::size_t>(column)].alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, column, column);
    // dataChanged needs a valid index range, so an empty list emits only the header change.
    if (m_rows.rowCount() > 0)
        emit dataChanged(index(0, column), index(m_rows.rowCount() - 1, column));
}

int MagicListModel::appendRow(const QStringList& cells)
{
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<std::size_t>(cells.size()));
    for (const QString& text : cells)
        texts.push_back(utf16(text));
    // The row goes at the end, so its index is the current row count. The store drops extra cells
    // and pads missing ones.
    const int row = m_rows.rowCount();
    beginInsertRows({}, row, row);
    m_rows.appendRow(std::move(texts));
    endInsertRows();
    return row;
}

bool MagicListModel::removeRow(int row)
{
    // An invalid row returns false without emitting any signal.
    if (!m_rows.validRow(row))
        return false;
    beginRemoveRows({}, row, row);
    m_rows.removeRow(row);
    endRemoveRows();
    return true;
}

void MagicListModel::removeAllRows()
{
    // A reset rather than a row removal, so views drop all their indexes at once.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString MagicListModel::cell(int row, int column) const
{
    return qstring(m_rows.cell(row, column));
}

bool MagicListModel::setCell(int row, int column, const QString& text)
{
    // dataChanged is emitted only when the store accepted the cell; out-of-range cells just return
    // false.
    if (!m_rows.setCell(row, column, utf16(text)))
        return false;
    emit dataChanged(index(row, column), index(row, column));
    return true;
}

QStringList MagicListModel::rowTexts(int row) const
{
    QStringList texts;
    // An invalid row gives an empty list; otherwise there is one text per column, in column order.
    if (!m_rows.validRow(row))
        return texts;
    for (int column = 0; column < m_rows.columnCount(); ++column)
        texts << cell(row, column);
    return texts;
}

int MagicListModel::findRow(const QString& text, int column) const
{
    return m_rows.findRow(utf16(text), column);
}

void MagicListModel::setRowParam(int row, std::intptr_t param)
{
    // The parameter is not displayed, so unlike image and state it emits no dataChanged.
    if (m_rows.validRow(row))
        m_rows.row(row).param = param;
}

std::intptr_t MagicListModel::rowParam(int row) const
{
    return m_rows.validRow(row) ? m_rows.row(row).param : 0;
}

void MagicListModel::setRowImage(int row, int image)
{
    if (!m_rows.validRow(row))
        return;
    m_rows.row(row).image = image;
    rowChanged(row);
}

void MagicListModel::setRowState(int row, std::uint32_t mask, std::uint32_t bits)
{
    if (!m_rows.validRow(row))
        return;
    std::uint32_t& state = m_rows.row(row).state;
    // Only bits inside mask change. For example, state 0x0F08 with mask 0x0F00 and bits 0x0300
    // becomes 0x0308.
    state = (state & ~mask) | (bits & mask);
    rowChanged(row);
}

std::uint32_t MagicListModel::rowState(int row) const
{
    return m_rows.validRow(row) ? m_rows.row(row).state : 0;
}

void MagicListModel::rowChanged(int row)
{
    // Signals the whole row; with no columns there is no valid index to name.
    if (m_rows.columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, m_rows.columnCount() - 1));
}

bool MagicListModel::sortRows(int column, Compare compare, SortOrder order)
{
    if (!m_rows.validColumn(column))
        return false;
    // layoutAboutToBeChanged must come before the rows are swapped, and layoutChanged after the
    // persistent indexes are remapped.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> origin = compare == Compare::Number ? m_rows.sortByNumber(column, order)
                                                               : m_rows.sortByText(column, order);
    // origin maps new positions to old ones, and inverting it gives old to new. For example,
    // origin {2,0,1} gives movedTo {1,2,0}, so an index on old row 0 moves to row 1.
    std::vector<int> movedTo(origin.size());
    for (std::size_t i = 0; i < origin.size(); ++i)
        movedTo[static_cast<std::size_t>(origin[i])] = static_cast<int>(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(movedTo[static_cast<std::size_t>(old.row())], old.column());
    // Persistent indexes, such as a view's selection and current index, now point at the rows they
    // were on.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

void MagicListModel::setHeaderBitmap(int column, const QPixmap& bitmap)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    m_columns[static_cast<std::size_t>(column)].headerBitmap = bitmap;
    // Only the header changes; cells are left as they are.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

} // namespace vordel::widgets
