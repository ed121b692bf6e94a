/*
 * Checks how table mark-up becomes cells, wrapped text, row heights and border lines on the page.
 * A test opens a document with start(), sets what the table depends on (font, margins, separators,
 * border), adds it through vsp, then compares lines of the document's dump or the TableCell
 * objects themselves. The dump gives positions and sizes in twips, so one expected string fixes
 * place, size, alignment and content at once.
 */
#include "printdoc_fixture.h"

using namespace kp::printdoc;
using namespace kp::printdoc::test;

namespace {

// Adds a view of the dump that keeps cells together with their text, where dumpLines("cell") gives
// the cell lines alone.
class Tables : public PrintDocTest {
protected:
    // The cell lines of the dump, each followed by its text lines.
    QStringList cells() const {
        QStringList out;
        // A cell's text lines are indented by two spaces. Another unindented line ends the cell,
        // so indented lines below something else are not collected.
        bool inCell = false;
        for (const QString& line : dumpDocument(*vsp.document()).split(u'\n')) {
            if (line.startsWith("cell")) inCell = true;
            else if (!line.startsWith("  ")) inCell = false;
            if (inCell) out << line;
        }
        return out;
    }
};

// "8 cpi" at 10 points: 180 twips a byte, lines of 240; cells keep 20 twips
// clear on each side.
TEST_F(Tables, FormatsAndBodiesLayOutAsMarkedUp) {
    // A 900 wide column leaves 860 for text: four bytes (720) fit, five (900) do not, hence the
    // break in "abcd efgh". "cd" is centred at 900 + (900 - 360) / 2 = 1170; "ef" ends 20 short of
    // its edge, at 1800 + 900 - 20 - 360 = 2320. A column squeezed to 0 still prints its text, at
    // 4086 + 20 = 4106. The two huge widths add up to 4000000000, yet share the 4086 of paper as
    // 2043 each.
    struct Case {
        const char* name;
        const char* format;
        const char* body;
        QStringList dump;
    } cases[] = {
        {"alignment", "<900|^900|>900", "ab|cd|ef;",
         {R"(cell 0.0 0,0 900x240 < "ab")", R"(  text 20,0 360x240 "8 cpi" 10 black "ab")",
          R"(cell 0.1 900,0 900x240 ^ "cd")", R"(  text 1170,0 360x240 "8 cpi" 10 black "cd")",
          R"(cell 0.2 1800,0 900x240 > "ef")", R"(  text 2320,0 360x240 "8 cpi" 10 black "ef")"}},
        {"no prefix is left, trailing ; on the format", "900|^900;", "a|b;",
         {R"(cell 0.0 0,0 900x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(cell 0.1 900,0 900x240 ^ "b")", R"(  text 1260,0 180x240 "8 cpi" 10 black "b")"}},
        {"missing cells are empty", "<900|<900|<900", "a;",
         {R"(cell 0.0 0,0 900x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(cell 0.1 900,0 900x240 < "")", R"(cell 0.2 1800,0 900x240 < "")"}},
        {"extra cells are dropped", "<900", "a|b|c;", {R"(cell 0.0 0,0 900x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")"}},
        {"rows follow each other; the last needs no ;", "<900", "a;b",
         {R"(cell 0.0 0,0 900x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(cell 1.0 0,240 900x240 < "b")", R"(  text 20,240 180x240 "8 cpi" 10 black "b")"}},
        {"CR LF breaks a cell's line; the row is as high as its tallest cell", "<900|>900", "a\r\nb|c;d;",
         {R"(cell 0.0 0,0 900x480 < "a\r\nb")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(  text 20,240 180x240 "8 cpi" 10 black "b")", R"(cell 0.1 900,0 900x480 > "c")",
          R"(  text 1600,0 180x240 "8 cpi" 10 black "c")", R"(cell 1.0 0,480 900x240 < "d")",
          R"(  text 20,480 180x240 "8 cpi" 10 black "d")", R"(cell 1.1 900,480 900x240 > "")"}},
        {"cells wrap in their column, Chinese between any two characters", "<900|<900", "abcd efgh|出菜單出菜;",
         {R"(cell 0.0 0,0 900x720 < "abcd efgh")", R"(  text 20,0 720x240 "8 cpi" 10 black "abcd")",
          R"(  text 20,240 720x240 "8 cpi" 10 black "efgh")", R"(cell 0.1 900,0 900x720 < "出菜單出菜")",
          R"(  text 920,0 720x240 "8 cpi" 10 black "出菜")", R"(  text 920,240 720x240 "8 cpi" 10 black "單出")",
          R"(  text 920,480 360x240 "8 cpi" 10 black "菜")"}},
        {"a column far wider than the paper is narrowed to it", "2147483647|", "a|b;",
         {R"(cell 0.0 0,0 4086x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(cell 0.1 4086,0 0x240 < "b")", R"(  text 4106,0 180x240 "8 cpi" 10 black "b")"}},
        {"widths whose sum passes the largest int keep their shares", "<2000000000|<2000000000", "a;",
         {R"(cell 0.0 0,0 2043x240 < "a")", R"(  text 20,0 180x240 "8 cpi" 10 black "a")",
          R"(cell 0.1 2043,0 2043x240 < "")"}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's document, so the dump holds this case's table alone.
        vsp.KillDoc();
        start();
        useDeviceFont();
        vsp.AddTable(QString::fromUtf8(c.format), "", QString::fromUtf8(c.body));
        EXPECT_EQ(cells(), c.dump) << c.name;
    }
}

// "head" has no line end, so its line is still open: the table must close it and begin at 240, not
// print over it. Two rows later Y is 720, and X is back on the margin.
TEST_F(Tables, ATableStartsAtTheLeftMarginBelowAnOpenLineAndLeavesYBelowIt) {
    start();
    useDeviceFont();
    vsp.setMarginLeft(150);
    vsp.setCurrentX(150);
    vsp.Text("head");
    vsp.AddTable("<900|>900", "", "a|b;c|d;");
    EXPECT_EQ(dumpLines("table"), QStringList({R"(table 150,240 "<900|>900" rows=2)"}));
    EXPECT_EQ(vsp.CurrentX(), 150);
    EXPECT_EQ(vsp.CurrentY(), 240 + 2 * kLine);
}

TEST_F(Tables, ARowInAProportionalFontIsAsHighAsItsTallestCell) {
    start();
    vsp.setFontName("Arial");
    vsp.setFontSize(13);
    vsp.AddTable("<2170|^570|^910", "", QStringLiteral("排骨-大 退2大|退|-240;炒飯|1|120;"));
    vsp.AddTable("<3000|<650", "", QStringLiteral("紅燒魚\r\n-[少辣]|2;"));
    // Cells come row by row in the order they were added: 0 to 5 are the first table's two rows of
    // three, 6 and 7 the second table's single row.
    const auto c = all<TableCell>();
    ASSERT_EQ(c.size(), 8u);
    const int line = c[0].height;
    EXPECT_GT(line, 13 * 20);
    EXPECT_EQ(c[3].y, line);
    EXPECT_EQ(c[6].height, 2 * line);
    EXPECT_EQ(c[7].height, 2 * line) << "the short cell takes the row's height";
    // Two single rows and one double row, with no gap between the tables.
    EXPECT_EQ(vsp.CurrentY(), 4 * line);
    const TextRun& amount = c[2].lines.at(0);  // centred in its column
    // The third column starts at 2170 + 570 = 2740. The space on either side of the text may
    // differ by 1 twip, for rounding.
    EXPECT_NEAR(amount.x - 2740, 2740 + 910 - amount.x - amount.width, 1);
}

// Cells arrive as separate strings here, so | and ; inside them must print as text instead of
// splitting the cell. A row shorter than the format is filled up with an empty cell, as with
// AddTable.
TEST_F(Tables, StructuredRowsAreNeverReadAsMarkUp) {
    start();
    useDeviceFont();
    vsp.AddTableRows("<900|<900", {}, {{"a|b", "c;d"}, {"only"}});
    EXPECT_EQ(dumpLines("cell"), QStringList({R"(cell 0.0 0,0 900x240 < "a|b")", R"(cell 0.1 900,0 900x240 < "c;d")",
                                              R"(cell 1.0 0,240 900x240 < "only")", R"(cell 1.1 900,240 900x240 < "")"}));
}

TEST_F(Tables, TableSepChangesTheSeparators) {
    start();
    useDeviceFont();
    // The first character takes over from | in both format and body, where | is then plain text;
    // the second ends a row.
    vsp.setTableSep("#;");
    vsp.AddTable("<900#>900", "", "a|b#c;");
    EXPECT_EQ(dumpLines("cell"), QStringList({R"(cell 0.0 0,0 900x240 < "a|b")", R"(cell 0.1 900,0 900x240 > "c")"}));
}

// The header counts in rows=2 and takes row index 0, which moves the body down by one.
TEST_F(Tables, AHeaderIsTheFirstRowAndTheFourthArgumentIsKept) {
    start();
    useDeviceFont();
    vsp.AddTable("<900|>900", "x|y", "a|b;", 12632256);
    EXPECT_EQ(dumpLines("table"), QStringList({R"(table 0,0 "<900|>900" rows=2 arg4="12632256")"}));
    EXPECT_EQ(dumpLines("cell").at(0), R"(cell 0.0 0,0 900x240 < "x")");
}

TEST_F(Tables, BordersFollowTableBorder) {
    // Two columns (900, 600) and two rows of 240, at the left margin 100.
    struct Case {
        int border;
        // Column edges lie at 100, 1000 and 1600, row edges at 0, 240 and 480. 3 gives top and
        // bottom, 4 the whole box, 10 the box and the column line, 7 the row line as well.
        QStringList lines;
    } cases[] = {
        {0, {}},
        {3, {"line 100,0 1600,0", "line 100,480 1600,480"}},
        {4, {"line 100,0 1600,0", "line 100,480 1600,480", "line 100,0 100,480", "line 1600,0 1600,480"}},
        {7, {"line 100,0 1600,0", "line 100,480 1600,480", "line 100,0 100,480", "line 1600,0 1600,480", "line 1000,0 1000,480",
             "line 100,240 1600,240"}},
        {10, {"line 100,0 1600,0", "line 100,480 1600,480", "line 100,0 100,480", "line 1600,0 1600,480", "line 1000,0 1000,480"}},
        {42, {}},
    };
    for (const Case& c : cases) {
        vsp.KillDoc();
        start();
        useDeviceFont();
        vsp.setMarginLeft(100);
        vsp.setCurrentY(0);
        vsp.setTableBorder(c.border);
        vsp.AddTable("<900|<600", "", "a|b;c|d;");
        // The order counts too: outer edges first, then the inner lines.
        EXPECT_EQ(dumpLines("line"), c.lines) << "TableBorder " << c.border;
    }
}

}  // namespace
