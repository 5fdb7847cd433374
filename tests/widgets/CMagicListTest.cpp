/*
 * Qt Test suite that drives a real, shown CMagicList with mouse events and grabbed viewport
 * pixels, checking its behaviour: header-click sorting, selection following sorted rows, row and
 * cell helpers, font-based row height, cutting text with dots, image columns, painted colours and
 * grid lines, palette-backed colours, the background image and the context menu. ListFixture
 * builds a two-column list with known colours and rows. clickHeader and dragDivider turn header
 * actions into mouse input on the header viewport. RecordingTarget and ScriptedMenuList stand in
 * for the command target and the menu popup, so the context-menu path runs without a modal menu.
 * Each check reads list state back or compares pixels of a viewport grab.
 */
#include "widgets/CMagicList.h"
#include "widgets/MagicListCommandTarget.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <array>
#include <memory>
#include <random>

using vordel::widgets::CMagicList;
using vordel::widgets::MagicListCommandTarget;

namespace {

// Opaque ARGB values, so they compare directly with the QRgb read from a grabbed viewport image in
// the paint tests.
constexpr QRgb kText = 0xFF000080;
constexpr QRgb kTextBackground = 0xFFFFFBF0;
constexpr QRgb kSelectedText = 0xFF000000;
constexpr QRgb kSelectionFill = 0xFFC0DCC0;

// A shown list of two columns (70 and 90 pixels) with the site list's colours.
struct ListFixture {
    // Steps run in order: size, options, colours, columns, rows, then show and wait for exposure,
    // so every test starts from a painted widget. A row whose column1 entry is missing gets an
    // empty second cell.
    explicit ListFixture(unsigned options, const QStringList& column0 = {}, const QStringList& column1 = {})
    {
        list.resize(400, 300);
        list.attach(options);
        // Arguments are text, text background and background, as coloursFollowThePalette shows.
        // Both backgrounds use one colour here, so blank parts of rows and the area below them
        // look alike.
        list.setColours(QColor::fromRgb(kText), QColor::fromRgb(kTextBackground), QColor::fromRgb(kTextBackground));
        list.setSelectionColours(QColor::fromRgb(kSelectedText), QColor::fromRgb(kSelectionFill),
                                 QColor::fromRgb(kSelectionFill));
        // Column 0 spans x 0 to 69 and column 1 ends at 160; the paint tests rely on both edges.
        const std::array widths{70, 90};
        list.insertColumns(QStringLiteral("Name,Number"), widths);
        for (qsizetype i = 0; i < column0.size(); ++i) {
            const int row = list.addRow({column0[i], i < column1.size() ? column1[i] : QString()});
            // The parameter is 100 plus the row index at insertion, so the first row added ("b" in
            // the sort test) carries 100. This lets tests see that a row kept its parameter after
            // sorting.
            list.setRowParam(row, 100 + row);
        }
        list.show();
        // The fixture stops the test run if the window never appears, because the pixel and click
        // checks need a shown widget.
        if (!QTest::qWaitForWindowExposed(&list))
            qFatal("the list did not show");
    }

    // Reads one column top to bottom in display order. Note that cell takes the column first and
    // the row second.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < list.rowTotal(); ++row)
            texts << list.cell(c, row);
        return texts;
    }

    // Clicks the middle of the section, away from both dividers, so the header treats it as a
    // section click and not as a resize.
    void clickHeader(int column)
    {
        QHeaderView* head = list.header();
        const QPoint at(head->sectionViewportPosition(column) + head->sectionSize(column) / 2, head->height() / 2);
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);
    }

    // Centre of the row's column-0 cell in viewport coordinates, the widget that receives the
    // mouse clicks.
    QPoint rowCentre(int row) const
    {
        return list.visualRect(list.model()->index(row, 0)).center();
    }

    CMagicList list;
};

// Drags the header divider at the right edge of `column` by `dx` pixels.
void dragDivider(QHeaderView* head, int column, int dx)
{
    // The last pixel of the section lies on the divider the header lets the user drag.
    const int edge = head->sectionViewportPosition(column) + head->sectionSize(column) - 1;
    const QPoint from(edge, head->height() / 2);
    QTest::mousePress(head->viewport(), Qt::LeftButton, {}, from);
    // The move event is built by hand so that LeftButton is in its buttons state. The header then
    // sees a move with the button held between press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, 0)), head->viewport()->mapToGlobal(QPointF(from + QPoint(dx, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(head->viewport(), &move);
    QTest::mouseRelease(head->viewport(), Qt::LeftButton, {}, from + QPoint(dx, 0));
}

// Records the state questions and the command of the context menu; item "A" is disabled.
class RecordingTarget final : public MagicListCommandTarget {
public:
    // Records each question in the order asked. It disables "A" and checks "B"; every other item
    // stays enabled and unchecked.
    void updateCommand(QAction& action) override
    {
        asked << action.text();
        action.setEnabled(action.text() != QStringLiteral("A"));
        action.setChecked(action.text() == QStringLiteral("B"));
    }
    void runCommand(QAction& action) override { ran << action.text(); }
    QStringList asked;
    QStringList ran;
};

// A list whose context menu "pops up" by choosing the item named `choice`.
class ScriptedMenuList final : public CMagicList {
public:
    QString choice;
    QStringList shownItems;
    bool choiceEnabled = false;

protected:
    // Lists the menu's items in order until the one named `choice`. It saves that item's enabled
    // state at the moment of choice and returns it. When no item matches it returns nullptr after
    // listing them all.
    QAction* popUp(QMenu& menu, const QPoint&) override
    {
        for (QAction* action : menu.actions()) {
            shownItems << action->text();
            if (action->text() == choice) {
                choiceEnabled = action->isEnabled();
                return action;
            }
        }
        return nullptr;
    }
};

} // namespace

class CMagicListTest : public QObject {
    Q_OBJECT

private slots:
    // Column 0 sorts by character code, so "A" comes before "a" and "b". Column 1 sorts by value,
    // 9 < 10 < 100. A second click on a column flips its direction. Clicking another column starts
    // ascending, and so does going back to column 0 in the last step.
    void headerClicksSortAscendingThenDescending()
    {
        ListFixture f(CMagicList::kSortOnHeaderClick, {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")},
                      {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")});
        // Without this, column 1 would sort as text: "10", "100", "9".
        f.list.setNumericColumn(1);
        QHeaderView* head = f.list.header();
        // Both pixmaps are taken before any click. The cacheKey check below then shows that the
        // header uses these same pixmaps and not new drawings.
        const QPixmap ascending = f.list.ascendingBitmap();
        const QPixmap descending = f.list.descendingBitmap();
        QVERIFY(!ascending.isNull() && !descending.isNull());

        struct Step {
            int column;
            QStringList expected;     // the clicked column's texts afterwards
            bool ascending;
        };
        const Step steps[] = {
            {0, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}, true},
            {0, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("A")}, false},
            {1, {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}, true},
            {1, {QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9")}, false},
            {0, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}, true},
        };
        for (const Step& step : steps) {
            f.clickHeader(step.column);
            QCOMPARE(f.column(step.column), step.expected);
            QCOMPARE(f.list.sortColumn(), step.column);
            QCOMPARE(f.list.sortAscending(), step.ascending);
            // sortingNow is false by the time the click has been handled.
            QVERIFY(!f.list.sortingNow());
            // Only the sorted column shows a bitmap, the one of its direction.
            const QPixmap shown = head->model()->headerData(step.column, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>();
            QCOMPARE(shown.cacheKey(), (step.ascending ? ascending : descending).cacheKey());
            // With two columns, 1 - step.column is the other column, which must show no decoration
            // at all.
            QVERIFY(!head->model()->headerData(1 - step.column, Qt::Horizontal, Qt::DecorationRole).isValid());
        }
        // Rows travel whole: "b" kept its number 10 and its parameter.
        const int b = f.list.findRow(QStringLiteral("b"), 0);
        QCOMPARE(f.list.cell(1, b), QStringLiteral("10"));
        // "b" was the first row added, so the fixture gave it parameter 100.
        QCOMPARE(f.list.rowParam(b), std::intptr_t{100});
    }

    void headerClicksDoNothingWithoutTheSortOption()
    {
        ListFixture f(CMagicList::kVerticalGridLines, {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")});
        f.clickHeader(0);
        QCOMPARE(f.column(0), (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")}));
        QCOMPARE(f.list.sortColumn(), -1);
        QVERIFY(f.list.ascendingBitmap().isNull());
        // Turning the option on later makes the bitmaps and lets clicks sort.
        f.list.changeOptions(CMagicList::kVerticalGridLines, CMagicList::kSortOnHeaderClick);
        QCOMPARE(f.list.options(), unsigned{CMagicList::kSortOnHeaderClick});
        QVERIFY(!f.list.ascendingBitmap().isNull());
        f.clickHeader(0);
        QCOMPARE(f.column(0), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
        // A column the header does not have sorts nothing.
        QVERIFY(!f.list.sortByColumn(5, true));
    }

    // Ascending sort moves "c" from row 0 to row 2. Selection and current index must move with it.
    void selectionAndCurrentRowFollowTheSortedRow()
    {
        ListFixture f(CMagicList::kSortOnHeaderClick, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
        f.list.selectRow(0);  // "c"
        QCOMPARE(f.list.currentRow(), 0);
        f.clickHeader(0);
        QCOMPARE(f.list.selectedRow(), 2);
        QCOMPARE(f.list.cell(0, f.list.selectedRow()), QStringLiteral("c"));
        QCOMPARE(f.list.currentIndex().row(), 2);
    }

    void rowHelpersWorkOnTheCurrentRow()
    {
        ListFixture f(0, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        // The current row is 0 before any change.
        QCOMPARE(f.list.currentRow(), 0);  // before any change: row 0
        QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.rowCentre(1));
        QCOMPARE(f.list.currentRow(), 1);
        QCOMPARE(f.list.rowTexts(), (QStringList{QStringLiteral("two"), QStringLiteral("2")}));
        // Calls without a row use the current row, here row 1. So this writes column 0 of "two",
        // and findRow then matches only the exact new text.
        QVERIFY(f.list.setCell(QStringLiteral("TWO"), 0));
        QCOMPARE(f.list.cell(0), QStringLiteral("TWO"));
        QCOMPARE(f.list.findRow(QStringLiteral("TWO"), 0), 1);
        QCOMPARE(f.list.findRow(QStringLiteral("two"), 0), -1);
        QCOMPARE(f.list.findRow(QStringLiteral("3"), 1), 2);

        // Rows and columns outside the list do nothing.
        QVERIFY(!f.list.setCell(QStringLiteral("x"), 2));
        // Column 2 does not exist in a two-column list. Row 3 is past the last row (2), so both
        // calls return false.
        QVERIFY(!f.list.setCell(QStringLiteral("x"), 0, 3));
        QVERIFY(!f.list.deleteRow(7));
        QCOMPARE(f.list.rowTexts(9), QStringList());

        // Deletes the current row 1, which held "TWO", leaving "one" and "three".
        QVERIFY(f.list.deleteRow());
        QCOMPARE(f.column(0), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
        // A row added without strings has an empty first cell.
        const int added = f.list.addRow();
        QCOMPARE(f.list.rowTexts(added), (QStringList{QString(), QString()}));
        f.list.deleteAll();
        QCOMPARE(f.list.rowTotal(), 0);
    }

    void rowsAreTheFontHeightPlusTen()
    {
        ListFixture f(0, {QStringLiteral("a"), QStringLiteral("b")});
        QFont twelve = f.list.font();
        twelve.setPixelSize(12);
        f.list.setFont(twelve);
        // 12 pixels plus 10 gives 22. The view's own row rectangles may update later, hence the
        // QTRY wait below.
        QCOMPARE(f.list.rowHeight(), 22);
        QTRY_COMPARE(f.list.visualRect(f.list.model()->index(1, 0)).height(), 22);

        // The font operation works once, while the list has no font of its own.
        CMagicList own;
        // The expected size rounds points to pixels: at 96 dpi, (9*96 + 36)/72 = 900/72 = 12
        // pixels, so the row height is 22. The + 36 is half of 72.
        const int dpi = own.logicalDpiY();
        QVERIFY(own.setListFont({QStringLiteral("DejaVu Sans"), 9, false, false, true}));
        QCOMPARE(QFontInfo(own.font()).pixelSize(), (9 * dpi + 36) / 72);
        QVERIFY(own.font().bold());
        QCOMPARE(own.rowHeight(), (9 * dpi + 36) / 72 + 10);
        // The list now has its own font, so the call fails and the bold font stays.
        QVERIFY(!own.setListFont({QStringLiteral("DejaVu Serif"), 20, false, false, false}));
        QVERIFY(own.font().bold());
    }

    void narrowCellsAreCutWithDots()
    {
        ListFixture f(0, {QStringLiteral("192.168.100.200")}, {QStringLiteral("LOCATION TEXT")});
        // shownText takes row then column. The expected prefix length is read back from the
        // result, so the check holds for any font metrics and only demands a prefix plus "...".
        QCOMPARE(f.list.shownText(0, 0), QStringLiteral("192.168.100.200").left(f.list.shownText(0, 0).size() - 3)
                                              + QStringLiteral("..."));
        f.list.setColumnWidth(0, 400);
        QCOMPARE(f.list.shownText(0, 0), QStringLiteral("192.168.100.200"));
        // A 30-pixel column with a large font: not one character fits.
        QFont large = f.list.font();
        large.setPixelSize(40);
        f.list.setFont(large);
        f.list.setColumnWidth(1, 30);
        QCOMPARE(f.list.columnWidth(1), 30);
        // Not even one character fits beside the dots at 40 pixels per line in 30 pixels, so only
        // ".." is shown.
        QCOMPARE(f.list.shownText(0, 1), QStringLiteral(".."));
    }

    void imageColumnsKeepTheirWidth()
    {
        ListFixture f(0, {QStringLiteral("0"), QStringLiteral("1")}, {QStringLiteral("x"), QStringLiteral("y")});
        QPixmap red(16, 16);
        red.fill(Qt::red);
        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        f.list.setImageColumn(0, {red, blue});
        QHeaderView* head = f.list.header();

        // Dragging and double-clicking the divider of an image column leave it at 70. The text
        // column grows with its drag: 90 + 40 = 130.
        dragDivider(head, 0, 40);
        QCOMPARE(f.list.columnWidth(0), 70);
        QTest::mouseDClick(head->viewport(), Qt::LeftButton, {},
                           QPoint(head->sectionViewportPosition(0) + head->sectionSize(0) - 1, head->height() / 2));
        QCOMPARE(f.list.columnWidth(0), 70);
        dragDivider(head, 1, 40);  // a text column follows the drag
        QCOMPARE(f.list.columnWidth(1), 130);

        // The cell text picks the picture, drawn centred in the cell.
        const QImage shot = f.list.viewport()->grab().toImage();
        const QRect cell0 = f.list.visualRect(f.list.model()->index(0, 0));
        const QRect cell1 = f.list.visualRect(f.list.model()->index(1, 0));
        // x = left + 35 is the middle of the 70-pixel cell, inside the centred 16x16 picture. Cell
        // text "0" selects red (index 0) and "1" selects blue.
        QCOMPARE(shot.pixel(cell0.left() + 35, cell0.center().y()), QColor(Qt::red).rgb());
        QCOMPARE(shot.pixel(cell1.left() + 35, cell1.center().y()), QColor(Qt::blue).rgb());
    }

    void rowsDrawInTheirColoursWithGridLines()
    {
        ListFixture f(CMagicList::kVerticalGridLines | CMagicList::kHorizontalGridLines,
                      {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("1"), QStringLiteral("2")});
        f.list.selectRow(1);
        const QRect row0 = f.list.visualRect(f.list.model()->index(0, 0));
        const QRect row1 = f.list.visualRect(f.list.model()->index(1, 0));
        // Column 0 holds one short letter, so x 60 shows only background or selection fill.
        const int blankX = 60;  // inside column 0, right of the text
        const int gridX = 69;   // last pixel of column 0

        // Without the focus a selected row looks plain unless the list always shows its selection.
        f.list.clearFocus();
        // The list has no focus, so the selected row 1 must look plain at first.
        QVERIFY(!f.list.hasFocus());
        QImage shot = f.list.viewport()->grab().toImage();
        QCOMPARE(shot.pixel(blankX, row1.center().y()), kTextBackground);
        f.list.setShowSelectionAlways(true);
        shot = f.list.viewport()->grab().toImage();
        QCOMPARE(shot.pixel(blankX, row0.center().y()), kTextBackground);
        QCOMPARE(shot.pixel(blankX, row1.center().y()), kSelectionFill);
        QCOMPARE(shot.pixel(gridX, row0.center().y()), CMagicList::kGridColour);
        // The bottom pixel row of each row is the horizontal grid line, and the pixel above it is
        // background.
        QCOMPARE(shot.pixel(30, row0.bottom()), CMagicList::kGridColour);
        QCOMPARE(shot.pixel(30, row0.bottom() - 1), kTextBackground);

        // The extended selection reaches the minimum width beyond the last column.
        f.list.setExtendSelection(true, 300);
        // The columns end at x = 160. With a minimum width of 300, x = 250 lies beyond them, yet
        // the selected row is filled there and the unselected row shows the list background.
        shot = f.list.viewport()->grab().toImage();
        QCOMPARE(shot.pixel(250, row1.center().y()), kSelectionFill);
        QCOMPARE(shot.pixel(250, row0.center().y()), f.list.backgroundColour().rgb());

        // A drop-highlighted row looks selected too.
        f.list.setShowSelectionAlways(false);
        // Selection is no longer shown without focus, so the fill at row 0 comes from the drop
        // highlight alone.
        f.list.setDropHighlighted(0, true);
        shot = f.list.viewport()->grab().toImage();
        QCOMPARE(shot.pixel(blankX, row0.center().y()), kSelectionFill);
    }

    void coloursFollowThePalette()
    {
        CMagicList list;
        list.setColours(Qt::red, Qt::green, Qt::blue);
        QCOMPARE(list.textColour(), QColor(Qt::red));
        QCOMPARE(list.textBackgroundColour(), QColor(Qt::green));
        QCOMPARE(list.backgroundColour(), QColor(Qt::blue));
        QPalette changed = list.palette();
        changed.setColor(QPalette::Text, Qt::yellow);
        changed.setColor(QPalette::Base, Qt::black);
        list.setPalette(changed);
        // The getters read the palette: textColour follows QPalette::Text and backgroundColour
        // follows QPalette::Base.
        QCOMPARE(list.textColour(), QColor(Qt::yellow));
        QCOMPARE(list.backgroundColour(), QColor(Qt::black));
    }

    void backgroundImageSitsAtTheBottomRight()
    {
        CMagicList list;
        list.resize(200, 150);
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(0xFF123456);
        list.attach(0, picture);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.viewport()->grab().toImage();
        // The 20x10 picture covers (w-20, h-10) to (w-1, h-1). The pixel just up and left of that
        // box, (w-21, h-11), lies outside it.
        QCOMPARE(shot.pixel(shot.width() - 1, shot.height() - 1), QRgb{0xFF123456});
        QCOMPARE(shot.pixel(shot.width() - 20, shot.height() - 10), QRgb{0xFF123456});
        QVERIFY(shot.pixel(shot.width() - 21, shot.height() - 11) != QRgb{0xFF123456});
    }

    void rightClickShowsTheFirstSubmenuAfterAskingTheTarget()
    {
        ScriptedMenuList list;
        list.resize(300, 200);
        const std::array widths{100};
        list.insertColumns(QStringLiteral("Name"), widths);
        list.addRow({QStringLiteral("one")});
        list.addRow({QStringLiteral("two")});
        QMenu bar;
        QMenu* popup = bar.addMenu(QStringLiteral("Popup"));
        popup->addAction(QStringLiteral("A"));
        popup->addAction(QStringLiteral("B"))->setCheckable(true);
        popup->addSeparator();
        QMenu* nested = popup->addMenu(QStringLiteral("Nested"));
        nested->addAction(QStringLiteral("C1"));
        nested->addAction(QStringLiteral("C2"));
        RecordingTarget target;
        // The list uses the first submenu of `bar`, "Popup", as its context menu.
        list.setContextMenu(&bar, &target);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        list.choice = QStringLiteral("B");
        const QPoint onRow = list.visualRect(list.model()->index(1, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onRow);
        // The target is asked last item first, with a submenu's items before the submenu entry
        // itself. The separator is never asked about, so five questions for five named entries.
        QCOMPARE(target.asked, (QStringList{QStringLiteral("C2"), QStringLiteral("C1"), QStringLiteral("Nested"),
                                            QStringLiteral("B"), QStringLiteral("A")}));
        // The first item offered is "A", so popUp received the "Popup" submenu and not the bar
        // itself.
        QCOMPARE(list.shownItems.first(), QStringLiteral("A"));
        QVERIFY(list.choiceEnabled);
        QCOMPARE(target.ran, QStringList{QStringLiteral("B")});
        // The row was selected by the click before the menu appeared.
        QCOMPARE(list.currentRow(), 1);  // the default handling selected the row first

        // A left click shows nothing; no menu set shows nothing either.
        target.asked.clear();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onRow);
        QVERIFY(target.asked.isEmpty());
        list.setContextMenu(nullptr, nullptr);
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onRow);
        // With the menu removed, a right click runs nothing, so "B" is still the only command run.
        QCOMPARE(target.ran.size(), 1);
    }

    void sortsTenThousandRowsByHeaderClicks()
    {
        CMagicList list;
        list.attach(CMagicList::kSortOnHeaderClick);
        const std::array widths{100, 100};
        list.insertColumns(QStringLiteral("Text,Number"), widths);
        list.setNumericColumn(1);
        // A fixed seed makes the 10,000 rows the same on every run. The Number column holds values
        // from 0 to 19999.
        std::mt19937 random(7);
        for (int i = 0; i < 10000; ++i) {
            const int number = static_cast<int>(random() % 20000);
            const int row = list.addRow({QStringLiteral("site %1").arg(random() % 5000), QString::number(number)});
            // The parameter equals the row's number, so the rowParam check below proves whole rows
            // moved with their cells.
            list.setRowParam(row, number);
        }
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QHeaderView* head = list.header();
        // The clicks sort column 1 ascending, then column 1 descending, then column 0 ascending.
        // The click point + 50 is the middle of each 100-pixel section.
        for (const int column : {1, 1, 0}) {
            QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                              QPoint(head->sectionViewportPosition(column) + 50, head->height() / 2));
            for (int row = 1; row < list.rowTotal(); ++row) {
                if (column == 1) {
                    const int a = list.cell(1, row - 1).toInt();
                    const int b = list.cell(1, row).toInt();
                    QVERIFY2(list.sortAscending() ? a <= b : a >= b, qPrintable(QString::number(row)));
                    QCOMPARE(list.rowParam(row), std::intptr_t{b});
                } else {
                    // QString's <= compares UTF-16 code units, which matches the order the header
                    // test expects ("A" before "a").
                    QVERIFY(list.cell(0, row - 1) <= list.cell(0, row));
                }
            }
        }
        QCOMPARE(list.sortColumn(), 0);
        QVERIFY(list.sortAscending());
    }
};

// QTEST_MAIN builds the application and runs each private slot. The .moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(CMagicListTest)
#include "CMagicListTest.moc"
