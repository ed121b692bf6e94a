/*
 * Exercises FlexGrid as a Qt table view that callers address by grid rows, where the heading row
 * counts as row 0 while it is fixed. The model then holds only the data rows, so grid row 2 is
 * view row 1. Most tests load the same small queue through fillQueue and then change rows, columns
 * or settings and read the cells back. Later ones cover signals, scrolling, sizes in twips,
 * editing through the item delegate and the exact bytes SaveGrid writes.
 */
#include "platform/core/error.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/twips.h"
#include "support/testenv.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace kp::ui {
namespace {

// A queue-like grid: heading row and three data rows.
void fillQueue(FlexGrid& g) {
    // The format string gives five columns, split at "|", and fills the heading. A new grid has
    // only that heading row, so the items land in grid rows 1 to 3. Other tests rely on K1
    // standing in rows 1 and 3 and K2 in row 2.
    g.setFormatString(QStringLiteral("^桌次序號|^點單時間|桌次代號|送廚出口|列印單號"));
    g.AddItem(QStringLiteral("1\t10:01\tA01\tK1\t0001"));
    g.AddItem(QStringLiteral("2\t10:02\tA02\tK2\t"));
    g.AddItem(QStringLiteral("3\t10:03\tA03\tK1\t"));
}

TEST(FlexGrid, HeadingRowIsRowZeroAndCountsInRows) {
    FlexGrid g;
    // The heading row exists before any format is set, so an untouched grid counts one row, not
    // none.
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    fillQueue(g);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("桌次序號"));  // "^" aligns, is not shown
    EXPECT_EQ(g.ColAlignment(0), Qt::AlignHCenter);
    EXPECT_EQ(g.ColAlignment(2), Qt::AlignLeft);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("A02"));
    // The heading row is the view's column heading, not a view row.
    EXPECT_EQ(g.model()->rowCount(), 3);
    // Sections of the horizontal header are columns, so section 1 is the second heading text.
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("點單時間"));
    EXPECT_FALSE(g.horizontalHeader()->isHidden());
}

TEST(FlexGrid, CuttingRowsBackKeepsTheHeading) {
    FlexGrid g;
    fillQueue(g);
    // The count includes the heading: 2 leaves the heading and the first data row.
    g.setRows(2);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("A01"));
    g.setRows(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("送廚出口"));
    EXPECT_EQ(g.Cols(), 5);  // columns untouched
    g.setRows(3);            // new rows are empty
    EXPECT_EQ(g.TextMatrix(2, 4), QString());
}

TEST(FlexGrid, FewerRowsThanFixedRowsLowersFixedRows) {
    FlexGrid g;
    fillQueue(g);
    // Fixed rows cannot outnumber rows, so removing the heading row takes FixedRows from 1 to 0.
    // Adding rows later does not bring it back; a caller who wants a heading again has to set
    // FixedRows.
    g.setRows(0);
    EXPECT_EQ(g.FixedRows(), 0);
    g.setRows(2);  // stays without a heading: both rows are data rows
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
}

TEST(FlexGrid, FixedRowsZeroTurnsTheHeadingIntoTheFirstRow) {
    FlexGrid g;
    fillQueue(g);
    // Grid row 2 is view row 1 now and view row 2 once the heading joins the model, so the current
    // index has to move for Row() to stay the same.
    g.setRow(2);
    g.setFixedRows(0);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.model()->rowCount(), 4);
    EXPECT_EQ(g.model()->index(0, 0).data().toString(), QStringLiteral("桌次序號"));
    EXPECT_EQ(g.Row(), 2);  // the current row keeps its grid row
    g.setFixedRows(1);
    EXPECT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("桌次序號"));
}

TEST(FlexGrid, AddItemDropsPartsBeyondTheColumnsAndPadsMissingOnes) {
    FlexGrid g;
    g.setCols(2);
    // The trailing tab makes four parts, "a", "b", "c" and an empty one; two columns keep the
    // first two.
    g.AddItem(QStringLiteral("a\tb\tc\t"));
    g.AddItem(QStringLiteral("x"));
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
}

TEST(FlexGrid, AddItemSplitsAtTheClipSeparator) {
    FlexGrid g;
    // With the heading gone, the first added item becomes grid row 0.
    g.setRows(0);
    g.setCols(3);
    // The first character splits columns in place of the tab, so the tab in "A#B\tx#C" stays as
    // text inside the second cell. The ";" is not exercised here.
    g.setClipSeparators(QStringLiteral("#;"));
    g.AddItem(QStringLiteral("A#B\tx#C"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("B\tx"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("C"));
}

TEST(FlexGrid, AddRowKeepsTabsInsideItsCell) {
    FlexGrid g;
    g.setCols(2);
    // The cells arrive already separated, so nothing is split at the tab. The third value has no
    // column and is dropped.
    g.addRow({QStringLiteral("a\tb"), QStringLiteral("c"), QStringLiteral("dropped")});
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("a\tb"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("c"));
}

TEST(FlexGrid, FindRow) {
    FlexGrid g;
    fillQueue(g);
    // A start of -1 means the first data row, and an expected -1 means no match. Both start and
    // result are grid rows: K1 searched from 2 passes over row 1 and is found in row 3.
    struct Case {
        QString item;
        int start;
        int col;
        bool caseSensitive;
        bool full;
        int expected;
    };
    const Case cases[] = {
        {QStringLiteral("K1"), -1, 3, true, true, 1},         // from the first data row
        {QStringLiteral("K1"), 2, 3, true, true, 3},          // from a given row
        {QStringLiteral("送廚出口"), -1, 3, true, true, -1},  // the heading is not searched by default
        {QStringLiteral("送廚出口"), 0, 3, true, true, 0},    // unless asked
        {QStringLiteral("k1"), -1, 3, true, true, -1},        // exact case by default
        {QStringLiteral("k1"), -1, 3, false, true, 1},
        {QStringLiteral("A0"), -1, 2, true, true, -1},        // whole text by default
        {QStringLiteral("A0"), -1, 2, true, false, 1},
        {QStringLiteral("K1"), -1, 9, true, true, -1},        // no such column
    };
    // The streamed text tells which case of the table failed, as all of them share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(g.FindRow(c.item, c.start, c.col, c.caseSensitive, c.full), c.expected)
            << c.item.toStdString() << " from " << c.start;
}

TEST(FlexGrid, IndexOutsideTheGridRaises) {
    FlexGrid g;
    fillQueue(g);
    // Four rows and five columns make 0 to 3 and 0 to 4 the valid indexes, so 4 and 5 are the
    // first ones past the end.
    EXPECT_THROW(g.TextMatrix(4, 0), Error);
    EXPECT_THROW(g.TextMatrix(0, 5), Error);
    EXPECT_THROW(g.setTextMatrix(-1, 0, {}), Error);
    EXPECT_THROW(g.setRows(-1), Error);
    EXPECT_THROW(g.setRow(4), Error);
}

TEST(FlexGrid, CurrentRowIsInGridRows) {
    FlexGrid g;
    // -1 stands for no current row, both in a new grid and after the heading is chosen.
    EXPECT_EQ(g.Row(), -1);
    fillQueue(g);
    g.setRow(3);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.TextMatrix(g.Row(), 2), QStringLiteral("A03"));
    g.setRow(0);  // the heading cannot be current
    EXPECT_EQ(g.Row(), -1);
}

TEST(FlexGrid, RowChangeAndClickEvents) {
    FlexGrid g;
    fillQueue(g);
    // The grid needs a size and has to be shown, so that cells have a place in the viewport where
    // the simulated clicks can hit them.
    g.resize(600, 300);
    g.show();
    QSignalSpy moved(&g, &FlexGrid::AfterRowColChange);
    QSignalSpy clicked(&g, &FlexGrid::Click);
    g.setRow(1);
    ASSERT_EQ(moved.size(), 1);
    // Argument 0 is the row left, -1 as none was current, and argument 2 is the row entered.
    EXPECT_EQ(moved[0][0].toInt(), -1);
    EXPECT_EQ(moved[0][2].toInt(), 1);
    const QRect cell = g.visualRect(g.model()->index(1, 2));  // grid row 2
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(clicked.size(), 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, g.viewport()->height() - 3));  // below the rows
    // Click is raised for cells only: the count stays at 1 after the press on the empty area.
    EXPECT_EQ(clicked.size(), 1);
}

TEST(FlexGrid, TopRowScrollsAndReadsBack) {
    FlexGrid g;
    g.setCols(2);
    for (int i = 1; i <= 100; ++i) g.AddItem(QString::number(i) + u'\t' + QStringLiteral("x"));
    g.resize(300, 200);
    g.show();
    // The heading does not scroll with the data, so the topmost row of an unscrolled grid is 1,
    // not 0.
    EXPECT_EQ(g.TopRow(), 1);
    g.setTopRow(40);
    EXPECT_EQ(g.TopRow(), 40);
    g.setTopRow(100);  // the last row cannot go higher than a full page allows
    EXPECT_LT(g.TopRow(), 100);
    EXPECT_GT(g.TopRow(), 40);
}

TEST(FlexGrid, ColumnWidthsAreTwips) {
    FlexGrid g;
    fillQueue(g);
    g.setColWidth(1, 1400);
    g.setColWidth(2, 2100);
    // Widths are held in whole pixels, so a value may read back up to one pixel off. At 96 dpi a
    // pixel is 15 twips: 1400 becomes 93 pixels, which is 1395 twips.
    EXPECT_NEAR(g.ColWidth(1), 1400, twipsPerPixelX());
    EXPECT_NEAR(g.ColWidth(2), 2100, twipsPerPixelX());
    g.setColHidden(0, true);
    EXPECT_TRUE(g.ColHidden(0));
}

TEST(FlexGrid, AutoSizeFitsTheWidestCellOfEveryRow) {
    FlexGrid g;
    g.setCols(2);
    g.setTextMatrix(0, 0, QStringLiteral("H"));
    for (int i = 0; i < 200; ++i) g.AddItem(QStringLiteral("x\ty"));
    // The longest text goes to grid row 201, far below a first screenful, so measuring just the
    // top rows would leave the column too narrow.
    g.AddItem(QStringLiteral("a very much longer cell text at the end\ty"));
    // Starting from a very narrow column makes sure that the final width comes from AutoSize.
    g.setColWidth(0, 150);
    g.AutoSize(0, 1);
    const int needed = g.fontMetrics().horizontalAdvance(QStringLiteral("a very much longer cell text at the end"));
    EXPECT_GE(g.columnWidth(0), needed);
}

TEST(FlexGrid, ValidateEditCanRefuseTheText) {
    FlexGrid g;
    fillQueue(g);
    g.setEditable(FlexGrid::flexEDKbd);
    // The slot answers through the reference, so it has to run during the emit; a queued
    // connection could not refuse anything. It assigns cancel on each call, which lets "K9" pass
    // after "bad" was refused.
    QObject::connect(&g, &FlexGrid::ValidateEdit, [](int row, int col, const QString& text, bool& cancel) {
        cancel = row == 2 && col == 3 && text == QStringLiteral("bad");
    });
    // Goes through the delegate as the view does when an edit is committed: create the editor, set
    // its text by property so its class need not be known, then write to the model. It takes view
    // rows, while ValidateEdit reports grid rows: view row 1 arrives as row 2.
    auto edit = [&g](int viewRow, int col, const QString& text) {
        const QModelIndex i = g.model()->index(viewRow, col);
        QWidget* editor = g.itemDelegate()->createEditor(g.viewport(), {}, i);
        editor->setProperty("text", text);
        g.itemDelegate()->setModelData(editor, g.model(), i);
        delete editor;
    };
    edit(1, 3, QStringLiteral("bad"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("K2"));
    edit(1, 3, QStringLiteral("K9"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("K9"));
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
    g.setEditable(FlexGrid::flexEDNone);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST(FlexGrid, FixedColumnsAreNeitherSelectableNorEditable) {
    FlexGrid g;
    g.setRows(0);
    g.setCols(3);
    g.AddItem(QStringLiteral("name\tv1\tv2"));
    g.setFixedCols(1);
    g.setEditable(FlexGrid::flexEDKbd);
    // The exact comparison matters: enabled and nothing else, even though the grid as a whole is
    // editable.
    EXPECT_EQ(g.model()->flags(g.model()->index(0, 0)), Qt::ItemIsEnabled);
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(FlexGrid, SaveGridWritesEveryRowInCodePage950) {
    test::TestEnv env;
    FlexGrid g;
    fillQueue(g);
    // Tab, CR and LF would break the file's columns and lines, so each one is written as a blank:
    // "a\tb\r\nc" comes out as "a b  c", with two blanks for the line break.
    g.setTextMatrix(2, 4, QStringLiteral("a\tb\r\nc"));
    const QString path = env.path(QStringLiteral("GDL.TXT"));
    g.SaveGrid(path, GridFileFormat::TabText);
    const QString expected = QStringLiteral(
        "桌次序號\t點單時間\t桌次代號\t送廚出口\t列印單號\r\n"
        "1\t10:01\tA01\tK1\t0001\r\n"
        "2\t10:02\tA02\tK2\ta b  c\r\n"
        "3\t10:03\tA03\tK1\t\r\n");
    // Comparing bytes checks the encoding and line ends as well as the text. Empty last cells keep
    // their tab, and the last row also ends in CR LF.
    EXPECT_EQ(test::readBytes(path), text::toAnsi(expected));
}

TEST(FlexGrid, SaveGridAsCommaText) {
    test::TestEnv env;
    FlexGrid g;
    g.setRows(0);
    g.setCols(3);
    g.addRow({QStringLiteral("品名"), QStringLiteral("1,5"), QStringLiteral("say \"hi\"")});
    g.addRow({QStringLiteral("a"), QStringLiteral("two\r\nlines"), QString()});
    const QString path = env.path(QStringLiteral("R.CSV"));
    g.SaveGrid(path, GridFileFormat::CommaText);
    // A cell with a comma, a quote or a line break is put in quotes, and quotes inside it are
    // doubled. Unlike tab text, the line break is kept. The empty last cell leaves just its comma.
    EXPECT_EQ(test::readBytes(path),
              text::toAnsi(QStringLiteral("品名,\"1,5\",\"say \"\"hi\"\"\"\r\na,\"two\r\nlines\",\r\n")));
}

TEST(FlexGrid, SaveGridIntoAMissingFolderRaises) {
    test::TestEnv env;
    FlexGrid g;
    EXPECT_THROW(g.SaveGrid(env.path(QStringLiteral("no/such/dir/x.txt")), GridFileFormat::TabText), Error);
}

TEST(FlexGrid, RedrawOffStopsPaintingUntilSwitchedOn) {
    FlexGrid g;
    // Painting stays off until it is switched on again, so code that turns it off around a long
    // fill has to restore it on every way out.
    g.setRedraw(false);
    EXPECT_FALSE(g.Redraw());
    EXPECT_FALSE(g.updatesEnabled());
    g.setRedraw(true);
    EXPECT_TRUE(g.updatesEnabled());
}

TEST(FlexGrid, FontSizeInPoints) {
    FlexGrid g;
    g.setFontSize(12);
    EXPECT_DOUBLE_EQ(g.FontSize(), 12.0);
    // Row height has to follow the font, or taller text would be cut off.
    EXPECT_GE(g.verticalHeader()->defaultSectionSize(), g.fontMetrics().height());
}

}  // namespace
}  // namespace kp::ui
