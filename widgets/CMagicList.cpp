/*
 * Implements CMagicList as a QTreeView over its own MagicListModel, painting every row itself in
 * drawRow and drawCell; the delegate only fixes the row height. Row helpers pass through
 * resolveRow, which turns -1 into m_currentRow; two selection-model signals keep that row up to
 * date. With the sort option set, a header click flips or resets the order, sorts through the
 * model and moves the arrow bitmap to the clicked column. A right click lets the base class handle
 * selection first, then pops up the context menu's first submenu after the command target has
 * updated its items.
 */
#include "widgets/CMagicList.h"

#include "widgets/CellTextFit.h"
#include "widgets/MagicListCommandTarget.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <cmath>

namespace vordel::widgets {
namespace {

// Every row is as high as the list's font plus the padding.
class FixedRowHeightDelegate final : public QStyledItemDelegate {
public:
    explicit FixedRowHeightDelegate(CMagicList& list) : QStyledItemDelegate(&list), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class gives the width, and the list's rowHeight gives the height, so a font
        // change resizes every row alike.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list.rowHeight());
    }

private:
    // The delegate is parented to the list, so this reference does not outlive it.
    CMagicList& m_list;
};

// A small raised triangle for the sorted column's header, in the header's
// shadow and light colours so it follows the palette.
QPixmap sortArrow(const QPalette& palette, bool pointsUp)
{
    constexpr int kSize = 9;
    QPixmap arrow(kSize, kSize);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (pointsUp) {
        // In a 9-pixel square, the up arrow has its apex at (4.5, 1) and its base along y = 7; the
        // down arrow is the mirror image, with its apex at (4.5, 8).
        path.moveTo(kSize / 2.0, 1);
        path.lineTo(kSize - 1, kSize - 2);
        path.lineTo(1, kSize - 2);
    } else {
        path.moveTo(1, 2);
        path.lineTo(kSize - 1, 2);
        path.lineTo(kSize / 2.0, kSize - 1);
    }
    path.closeSubpath();
    p.fillPath(path, palette.color(QPalette::Dark));
    p.setPen(QPen(palette.color(QPalette::Light), 1));
    // The light line traces the right-hand edge over the dark fill: from (4.5, 1) to (8, 7)
    // pointing up, or from (4.5, 8) to (8, 2) pointing down.
    p.drawLine(QPointF(kSize / 2.0, pointsUp ? 1 : kSize - 1), QPointF(kSize - 1, pointsUp ? kSize - 2 : 2));
    return arrow;
}

std::u16string_view view(const QString& text)
{
    // The view points into the QString's own buffer, so it stays valid only while that string
    // lives unchanged.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString qstring(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Every item of `menu` and its submenus, last item first, asked for its state.
void updateCommands(QMenu& menu, MagicListCommandTarget& target)
{
    const QList<QAction*> actions = menu.actions();
    // Items are visited from last to first, and a submenu's items are updated before the item that
    // holds it. Separators are skipped.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (QMenu* sub = (*it)->menu())
            updateCommands(*sub, target);
        if (!(*it)->isSeparator())
            target.updateCommand(**it);
    }
}

} // namespace

CMagicList::CMagicList(QWidget* parent) : QTreeView(parent), m_model(new MagicListModel(this))
{
    setModel(m_model);
    setItemDelegate(new FixedRowHeightDelegate(*this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    QHeaderView* head = header();
    head->setSectionsClickable(true);
    head->setSectionsMovable(false);
    head->setStretchLastSection(false);
    head->setHighlightSections(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setMinimumSectionSize(0);  // a column may be as narrow as its owner makes it
    connect(head, &QHeaderView::sectionClicked, this, &CMagicList::onHeaderClicked);

    const QPalette& system = palette();
    // The selection colours are copied from the palette once, here; later palette changes do not
    // update them, unlike the three colours stored in the palette.
    m_selectedText = system.color(QPalette::HighlightedText);
    m_selectedTextBackground = system.color(QPalette::Highlight);
    m_selectionFill = system.color(QPalette::Highlight);
    QPalette own = system;
    // AlternateBase holds the text background. Starting it equal to Base makes cell text
    // backgrounds match the list until setColours is called.
    own.setColor(QPalette::AlternateBase, system.color(QPalette::Base));
    setPalette(own);

    // A row whose selection or focus turns on becomes the current row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // An invalid current index leaves m_currentRow as it was.
        if (current.isValid())
            m_currentRow = current.row();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
        // The last index in the selection decides, so several columns of one row all give the same
        // row.
        for (const QModelIndex& index : selected.indexes())
            m_currentRow = index.row();
    });
}

CMagicList::~CMagicList() = default;

void CMagicList::attach(unsigned options, const QImage& background)
{
    m_options = options;
    // The options are stored first because loadHeaderBitmapsIfSorting reads them.
    loadHeaderBitmapsIfSorting();
    m_background = background;
    viewport()->update();
}

void CMagicList::changeOptions(unsigned clear, unsigned set)
{
    // For example, options 5 with clear 4 and set 2 become (5 & ~4) | 2 = 3.
    m_options = (m_options & ~clear) | set;
    loadHeaderBitmapsIfSorting();
    viewport()->update();
}

void CMagicList::loadHeaderBitmapsIfSorting()
{
    // Bitmaps are made once, only with sorting on, and only when neither bitmap is set yet, so
    // bitmaps from setHeaderBitmaps are kept.
    if ((m_options & kSortOnHeaderClick) == 0 || !m_ascendingBitmap.isNull() || !m_descendingBitmap.isNull())
        return;
    m_ascendingBitmap = sortArrow(header()->palette(), true);
    m_descendingBitmap = sortArrow(header()->palette(), false);
}

void CMagicList::setColours(const QColor& text, const QColor& textBackground, const QColor& background)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::AlternateBase, textBackground);
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
}

QColor CMagicList::textColour() const
{
    return palette().color(QPalette::Text);
}

QColor CMagicList::textBackgroundColour() const
{
    return palette().color(QPalette::AlternateBase);
}

QColor CMagicList::backgroundColour() const
{
    return palette().color(QPalette::Base);
}

void CMagicList::setSelectionColours(const QColor& selectedText, const QColor& selectedTextBackground,
                                     const QColor& selectionFill)
{
    m_selectedText = selectedText;
    m_selectedTextBackground = selectedTextBackground;
    m_selectionFill = selectionFill;
    viewport()->update();
}

void CMagicList::setExtendSelection(bool on, int minimumWidth)
{
    m_extendSelection = on;
    m_minimumSelectionWidth = minimumWidth;
    viewport()->update();
}

void CMagicList::setShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

void CMagicList::setHeaderBitmaps(const QPixmap& ascending, const QPixmap& descending)
{
    m_ascendingBitmap = ascending;
    // There is no repaint here; the new bitmap appears at the next header-click sort.
    m_descendingBitmap = descending;
}

void CMagicList::insertColumns(const QString& titles, std::span<const int> widths)
{
    const QStringList names = titles.split(QLatin1Char(','));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int column = m_model->appendColumn(names[i], Qt::AlignLeft);
        // Missing widths fall back to the header's default. For example, titles "Name,Size,Date"
        // with widths {120,60} give Date the default width, and an empty titles string still makes
        // one untitled column.
        const int width = static_cast<std::size_t>(i) < widths.size() ? widths[static_cast<std::size_t>(i)]
                                                                       : header()->defaultSectionSize();
        setColumnWidth(column, width);
    }
}

void CMagicList::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(column, alignment);
}

void CMagicList::setNumericColumn(int column, bool numeric)
{
    if (numeric)
        m_numericColumns.insert(column);
    else
        m_numericColumns.erase(column);
}

void CMagicList::setImageColumn(int column, const QList<QPixmap>& images)
{
    m_imageColumns[column] = images;
    // Neither a divider drag nor a divider double-click changes its width.
    if (column >= 0 && column < header()->count())
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
    viewport()->update();
}

int CMagicList::addRow(const QStringList& cells)
{
    // An empty list becomes one empty cell, so every added row has at least one cell.
    return m_model->appendRow(cells.isEmpty() ? QStringList{QString()} : cells);
}

QStringList CMagicList::rowTexts(int row) const
{
    return m_model->rowTexts(resolveRow(row));
}

bool CMagicList::setCell(const QString& text, int column, int row)
{
    return m_model->setCell(resolveRow(row), column, text);
}

QString CMagicList::cell(int column, int row) const
{
    return m_model->cell(resolveRow(row), column);
}

bool CMagicList::deleteRow(int row)
{
    return m_model->removeRow(resolveRow(row));
}

void CMagicList::deleteAll()
{
    m_model->removeAllRows();
}

int CMagicList::findRow(const QString& text, int column) const
{
    return m_model->findRow(text, column);
}

void CMagicList::setRowOverlay(int row, int overlay)
{
    // The overlay lives in bits 8 and up of the row state; for example, overlay 3 is stored as
    // 0x300 and read back by drawCell.
    m_model->setRowState(row, kRowOverlayMask, static_cast<std::uint32_t>(overlay) << 8);
}

void CMagicList::setDropHighlighted(int row, bool on)
{
    m_model->setRowState(row, kRowDropHighlighted, on ? std::uint32_t{kRowDropHighlighted} : 0u);
}

int CMagicList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Returns the lowest selected row, whatever order the selection model lists them in.
    int first = -1;
    for (const QModelIndex& index : rows) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void CMagicList::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    // Making the row current also fires currentChanged, so m_currentRow follows.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CMagicList::setContextMenu(QMenu* menu, MagicListCommandTarget* target)
{
    m_contextMenu = menu;
    m_commandTarget = target;
}

bool CMagicList::setListFont(const ListFont& wanted)
{
    // Only the first call takes effect; any later call returns false and leaves the font alone.
    if (m_ownFont)
        return false;
    QFont own = font();
    if (!wanted.face.isEmpty())
        own.setFamily(wanted.face);
    if (wanted.pointSize > 0)
        own.setPixelSize((wanted.pointSize * logicalDpiY() + 36) / 72);  // rounded as a MulDiv
    own.setItalic(wanted.italic);
    own.setUnderline(wanted.underline);
    if (wanted.bold)
        own.setWeight(QFont::Bold);
    setFont(own);
    m_ownFont = true;
    return true;
}

int CMagicList::rowHeight() const
{
    // For a 12-pixel font, rows are 22 pixels high.
    return std::abs(QFontInfo(font()).pixelSize()) + kRowPadding;
}

bool CMagicList::sortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= header()->count())
        return false;
    const auto compare = isNumericColumn(column) ? MagicListModel::Compare::Number : MagicListModel::Compare::Text;
    return m_model->sortRows(column, compare, ascending ? SortOrder::Ascending : SortOrder::Descending);
}

void CMagicList::onHeaderClicked(int column)
{
    if ((m_options & kSortOnHeaderClick) == 0)
        return;
    m_sorting = true;
    // The arrow is cleared from the previously sorted column before it moves.
    if (m_sortColumn >= 0)
        m_model->setHeaderBitmap(m_sortColumn, {});
    // Clicking the sorted column again reverses the order; clicking any other column starts
    // ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    // m_sorting stays true for the whole sort, so code reacting to model changes can tell them
    // apart through sortingNow.
    sortByColumn(column, m_ascending);
    if (!m_ascendingBitmap.isNull() && !m_descendingBitmap.isNull())
        m_model->setHeaderBitmap(column, m_ascending ? m_ascendingBitmap : m_descendingBitmap);
    m_sorting = false;
}

QString CMagicList::shownText(int row, int column) const
{
    const QFontMetrics metrics(font());
    const QString text = m_model->cell(row, column);
    // The text is cut to the column width less that column's margin, measured with the list's
    // font.
    return qstring(fitCellText(view(text), columnWidth(column), cellTextMargin(column),
                               [&metrics](std::u16string_view part) { return metrics.horizontalAdvance(qstring(part)); }));
}

bool CMagicList::rowLooksSelected(int row) const
{
    // A drop highlight looks selected whatever the focus or selection.
    if (m_model->rowState(row) & kRowDropHighlighted)
        return true;
    // A selected row looks selected only while the list has focus, unless showSelectionAlways is
    // on.
    return selectionModel()->isRowSelected(row, {}) && (hasFocus() || m_showSelectionAlways);
}

void CMagicList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int columns = header()->count();
    if (columns == 0)
        return;
    const bool selected = rowLooksSelected(row);
    const int left = columnViewportPosition(0);
    int right = left;
    // The row spans from column 0's left edge to the furthest right edge of any column.
    for (int column = 0; column < columns; ++column)
        right = std::max(right, columnViewportPosition(column) + columnWidth(column));
    const QRect rowRect(left, option.rect.top(), right - left, option.rect.height());

    painter->save();
    QRect fill = rowRect;
    if (m_extendSelection && fill.width() < m_minimumSelectionWidth)
        fill.setWidth(m_minimumSelectionWidth);
    // An unselected row is filled with the text background (AlternateBase), not the list
    // background.
    painter->fillRect(fill, selected ? m_selectionFill : textBackgroundColour());
    painter->setFont(font());
    for (int visual = 0; visual < columns; ++visual) {
        // Visual positions map to logical columns, so cells are drawn in header order.
        const int column = header()->logicalIndex(visual);
        const QRect cellRect(columnViewportPosition(column), rowRect.top(), columnWidth(column), rowRect.height());
        drawCell(*painter, row, column, cellRect, selected);
        if (m_options & kVerticalGridLines) {
            painter->setPen(m_gridPen);
            painter->drawLine(cellRect.right(), cellRect.top(), cellRect.right(), cellRect.bottom());
        }
    }
    if (m_options & kHorizontalGridLines) {
        painter->setPen(m_gridPen);
        painter->drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());
    }
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == row) {
        painter->setPen(QPen(selected ? m_selectedText : textColour(), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // The dotted focus frame is shrunk by one pixel so its right and bottom edges stay inside
        // the row.
        painter->drawRect(rowRect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

void CMagicList::drawCell(QPainter& painter, int row, int column, const QRect& cellRect, bool selected) const
{
    const QRect textArea = cellRect.adjusted(kTextInset, 0, -kTextInset, 0);
    if (const auto images = m_imageColumns.find(column); images != m_imageColumns.end()) {
        // Image columns of one pixel or less draw nothing.
        if (textArea.width() <= 1)
            return;
        const int image = leadingNumber(view(m_model->cell(row, column)));
        // The overlay is stored 1-based, so 0 becomes -1 below and is skipped.
        const int overlay = static_cast<int>((m_model->rowState(row) & kRowOverlayMask) >> 8);
        // The cell's image is drawn first and the overlay on top, both centred. Indexes outside
        // the image list are skipped.
        for (const int picture : {image, overlay - 1}) {
            if (picture < 0 || picture >= images->second.size())
                continue;
            const QPixmap& pixmap = images->second[picture];
            const QPoint at(textArea.left() + (textArea.width() - pixmap.width()) / 2,
                            textArea.top() + (textArea.height() - pixmap.height()) / 2);
            painter.drawPixmap(at, pixmap);
        }
        return;
    }
    const QString text = shownText(row, column);
    if (text.isEmpty())
        return;
    const Qt::Alignment horizontal = m_model->columnAlignment(column) & Qt::AlignHorizontal_Mask;
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    int x = textArea.left();
    // For example, a text area from 6 to 105 with text 40 pixels wide puts right-aligned text at x
    // = 66.
    if (horizontal & Qt::AlignRight)
        x = textArea.right() + 1 - width;
    else if (horizontal & Qt::AlignHCenter)
        x = textArea.left() + (textArea.width() - width) / 2;
    // The text is drawn opaquely, on its own background, and not clipped to the cell.
    const QRect box(x, textArea.top() + (textArea.height() - metrics.height()) / 2, width, metrics.height());
    // Only the text's own box gets the text background; the rest of the cell keeps the row fill.
    painter.fillRect(box, selected ? m_selectedTextBackground : textBackgroundColour());
    painter.setPen(selected ? m_selectedText : textColour());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void CMagicList::paintEvent(QPaintEvent* event)
{
    if (!m_background.isNull()) {
        QPainter painter(viewport());
        // The image's bottom-right corner meets the viewport's. It is drawn before the tree's own
        // painting, which goes on top of it.
        painter.drawImage(viewport()->width() - m_background.width(), viewport()->height() - m_background.height(),
                          m_background);
    }
    QTreeView::paintEvent(event);
}

void CMagicList::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // The focus change repaints every row, because whether selection shows depends on focus.
    viewport()->update();
}

void CMagicList::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void CMagicList::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, so a right click can change the selection before the
    // menu shows.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        showContextMenu(event->globalPosition().toPoint());
}

void CMagicList::showContextMenu(const QPoint& globalPos)
{
    if (!m_contextMenu)
        return;
    QMenu* popup = nullptr;
    // Only the first item that carries a submenu is used; that submenu is what pops up.
    for (QAction* action : m_contextMenu->actions()) {
        if (action->menu()) {
            popup = action->menu();
            break;
        }
    }
    if (!popup)
        return;
    if (m_commandTarget)
        updateCommands(*popup, *m_commandTarget);
    // popUp is virtual, so a subclass can replace the modal popup.
    QAction* chosen = popUp(*popup, globalPos);
    if (chosen && m_commandTarget)
        m_commandTarget->runCommand(*chosen);
}

QAction* CMagicList::popUp(QMenu& menu, const QPoint& globalPos)
{
    return menu.exec(globalPos);
}

void CMagicList::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        scheduleDelayedItemsLayout();  // rows take the new height
}

} // namespace vordel::widgets
