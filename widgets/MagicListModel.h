#pragma once

#include "widgets/MagicListRows.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

namespace vordel::widgets {

// The table behind CMagicList: the rows, the column titles and formats, and
// the bitmap shown in the sorted column's header. Sorting moves whole rows
// and keeps the view's selection and current row with the rows they were on.
class MagicListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds a column at the end with this title and alignment; returns its index.
    int appendColumn(const QString& title, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);

    int appendRow(const QStringList& cells);
    bool removeRow(int row);
    void removeAllRows();
    QString cell(int row, int column) const;
    bool setCell(int row, int column, const QString& text);
    QStringList rowTexts(int row) const;
    int findRow(const QString& text, int column) const;

    // Row parameter, image and state bits; ignored outside the list.
    void setRowParam(int row, std::intptr_t param);
    std::intptr_t rowParam(int row) const;
    void setRowImage(int row, int image);
    void setRowState(int row, std::uint32_t mask, std::uint32_t bits);
    std::uint32_t rowState(int row) const;

    // Sorts all rows by `column`, numerically or by text. False when the column does not exist.
    enum class Compare { Text, Number };
    bool sortRows(int column, Compare compare, SortOrder order);

    // The header bitmap of `column` (null pixmap removes it).
    void setHeaderBitmap(int column, const QPixmap& bitmap);

    const MagicListRows& rows() const { return m_rows; }

private:
    struct Column {
        QString title;
        Qt::Alignment alignment;
        QPixmap headerBitmap;
    };

    void rowChanged(int row);

    MagicListRows m_rows;
    std::vector<Column> m_columns;
};

} // namespace vordel::widgets
