#pragma once

#include "widgets/MagicListModel.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QTreeView>

#include <map>
#include <set>
#include <span>

class QMenu;

namespace vordel::widgets {

class MagicListCommandTarget;

// The suite's report-style list: owner-drawn rows in its own colours,
// optional grid lines, cells that show an image instead of their text, text
// cut with an ellipsis, sorting by a click on a column header (text or
// number, ascending then descending, with a bitmap in the sorted header),
// helpers that work on whole rows of strings, and an optional context menu.
// Row operations take -1 for the current row: the row whose selection or
// focus changed last.
class CMagicList : public QTreeView {
    Q_OBJECT
public:
    enum Option : unsigned {
        kSortOnHeaderClick = 1,
        kVerticalGridLines = 2,
        kHorizontalGridLines = 4,
    };
    static constexpr int kRowPadding = 10;        // row height = font pixel height + this
    static constexpr int kTextInset = 6;          // text area: the cell less this on both sides
    static constexpr QRgb kGridColour = 0xFFC0C0C0;

    // Style of the list's own font (see setListFont).
    struct ListFont {
        QString face;       // empty: keep
        int pointSize = 0;  // 0: keep
        bool italic = false;
        bool underline = false;
        bool bold = false;
    };

    explicit CMagicList(QWidget* parent = nullptr);
    ~CMagicList() override;

    // Sets the options and shows `background` unscaled at the bottom right
    // (a null image shows none). With sorting on and no header bitmaps set,
    // the list makes its own ascending and descending arrows.
    void attach(unsigned options, const QImage& background = {});
    // options = (options & ~clear) | set; header bitmaps as in attach.
    void changeOptions(unsigned clear, unsigned set);
    unsigned options() const { return m_options; }

    // Text, text background and list background; they live in the palette
    // (Text, AlternateBase, Base), so a palette change shows here too.
    void setColours(const QColor& text, const QColor& textBackground, const QColor& background);
    QColor textColour() const;
    QColor textBackgroundColour() const;
    QColor backgroundColour() const;
    void setSelectionColours(const QColor& selectedText, const QColor& selectedTextBackground,
                             const QColor& selectionFill);
    QColor selectedTextColour() const { return m_selectedText; }
    QColor selectedTextBackgroundColour() const { return m_selectedTextBackground; }
    QColor selectionFillColour() const { return m_selectionFill; }
    // When on, a selected row's fill reaches at least `minimumWidth` from its left edge.
    void setExtendSelection(bool on, int minimumWidth);
    // Selected rows look selected even while the list has no focus.
    void setShowSelectionAlways(bool on);
    bool showSelectionAlways() const { return m_showSelectionAlways; }
    void setHeaderBitmaps(const QPixmap& ascending, const QPixmap& descending);
    QPixmap ascendingBitmap() const { return m_ascendingBitmap; }
    QPixmap descendingBitmap() const { return m_descendingBitmap; }

    // Comma-separated titles, one left-aligned column each, with the next width.
    void insertColumns(const QString& titles, std::span<const int> widths);
    int columnTotal() const { return m_model->columnCount(); }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setNumericColumn(int column, bool numeric = true);
    bool isNumericColumn(int column) const { return m_numericColumns.contains(column); }
    // Makes `column` an image column: its cell text is the index of the
    // image to draw. Such a column keeps its width (no divider drags).
    void setImageColumn(int column, const QList<QPixmap>& images);
    bool isImageColumn(int column) const { return m_imageColumns.contains(column); }

    // Row helpers; -1 = current row. Rows or columns outside the list do nothing.
    int addRow(const QStringList& cells = {});
    QStringList rowTexts(int row = -1) const;
    bool setCell(const QString& text, int column, int row = -1);
    QString cell(int column, int row = -1) const;
    bool deleteRow(int row = -1);
    void deleteAll();
    int findRow(const QString& text, int column) const;
    int rowTotal() const { return m_model->rowCount(); }
    void setRowParam(int row, std::intptr_t param) { m_model->setRowParam(row, param); }
    std::intptr_t rowParam(int row) const { return m_model->rowParam(row); }
    void setRowImage(int row, int image) { m_model->setRowImage(row, image); }
    // Overlay image (1-based index into an image column's list; 0 = none).
    void setRowOverlay(int row, int overlay);
    void setDropHighlighted(int row, bool on);
    int currentRow() const { return m_currentRow; }
    // First selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    void setContextMenu(QMenu* menu, MagicListCommandTarget* target);
    // Only when the list has no font of its own yet: the current font with
    // this face, size (pixels = points x vertical resolution / 72) and style.
    // False when the list already has its own font.
    bool setListFont(const ListFont& font);
    int rowHeight() const;

    // Sorts every row by `column`, numerically for a numeric column.
    // False (nothing moves) for a column the list does not have.
    bool sortByColumn(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    bool sortingNow() const { return m_sorting; }

    // The text a cell shows now, as cut to its column's width.
    QString shownText(int row, int column) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Shows the context menu at `globalPos` and returns the chosen item (tests replace the popup).
    virtual QAction* popUp(QMenu& menu, const QPoint& globalPos);

private:
    void onHeaderClicked(int column);
    void loadHeaderBitmapsIfSorting();
    void showContextMenu(const QPoint& globalPos);
    int resolveRow(int row) const { return row == -1 ? m_currentRow : row; }
    bool rowLooksSelected(int row) const;
    void drawCell(QPainter& painter, int row, int column, const QRect& cellRect, bool selected) const;

    MagicListModel* m_model;
    unsigned m_options = 0;
    QColor m_selectedText;
    QColor m_selectedTextBackground;
    QColor m_selectionFill;
    QPen m_gridPen{QColor::fromRgb(kGridColour), 1, Qt::SolidLine};
    bool m_extendSelection = true;
    int m_minimumSelectionWidth = 0;
    bool m_showSelectionAlways = false;
    int m_sortColumn = -1;
    bool m_ascending = true;
    bool m_sorting = false;
    QPixmap m_ascendingBitmap;
    QPixmap m_descendingBitmap;
    std::set<int> m_numericColumns;
    std::map<int, QList<QPixmap>> m_imageColumns;
    int m_currentRow = 0;
    bool m_ownFont = false;
    QImage m_background;
    QPointer<QMenu> m_contextMenu;
    MagicListCommandTarget* m_commandTarget = nullptr;
};

} // namespace vordel::widgets
