// The report appended to the sheet REPORT of a workbook template, on
// templates as common spreadsheet programs write them.

#include "filesizelimit.h"
#include "reportworld.h"
#include "xlsxkit.h"

#include "platform/os/program.h"
#include "platform/text/cp950.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/savefiledialog.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cerrno>
#include <functional>
#include <cstring>

namespace kp::test {
namespace {

// Drives the report export end to end: each test fills the window's grid, plants workbook files,
// runs `Save2SampleXLS`, `Save2XLS` or the save button, then reads the resulting zip, sheet XML
// and cells back. The builder functions give templates as `TemplateCase` data, and the first test
// puts them all through one set of checks, while later tests use `emptySheetData` as their plain
// template. Outcomes are also judged by shared state outside the workbook: the boxes collected in
// `env.notifier`, the error file, the log file and the folder listing. Tests that export more than
// once therefore clear the boxes, and the files they check, between rounds, or an earlier round
// would answer for a later one.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QByteArray kXmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";

// Two rows of three cells: Chinese text, outer spaces, an apostrophe, XML markup characters and an
// empty cell in the middle. Tests count on exactly two rows, so a template whose first new row is
// 3 must end at row 4.
const std::vector<QStringList> kGrid = {{"甲", " O'Neil ", "1"}, {"a&b<c>", "", "3"}};
// What `readSheet` must give once `kGrid` is exported. It differs from `kGrid` in one cell: "
// O'Neil " comes back without its outer spaces.
const std::vector<QStringList> kReadBack = {{"甲", "O'Neil", "1"}, {"a&b<c>", "", "3"}};

// A sheet part without the rows the export added (from the row numbered
// `firstNewRow` to the end of <sheetData>), the value of its dimension left
// out (it grows with the rows) and an empty <sheetData/> written as start
// and end tag: what remains is the template's sheet byte for byte, its own
// rows included.
QByteArray withoutAddedRows(const QByteArray& sheetXml, int firstNewRow) {
    QString sheet = QString::fromUtf8(sheetXml);
    // Matches up to the closing quote but captures up to the opening one, so `<dimension
    // ref="A1:B2"/>` and `<dimension ref="A1:C4"/>` both become `<dimension ref=""/>`. The
    // optional prefix lets `x:dimension` match as well.
    static const QRegularExpression dimension(QStringLiteral(R"((<(?:\w+:)?dimension ref=")[^"]*")"));
    sheet.replace(dimension, QStringLiteral("\\1\""));
    // The capture holds the prefix with its colon, or nothing, so `<x:sheetData/>` becomes
    // `<x:sheetData></x:sheetData>`. Without this step an empty template would differ from its
    // filled copy once the added rows are cut out.
    static const QRegularExpression empty(QStringLiteral(R"(<((?:\w+:)?)sheetData/>)"));
    sheet.replace(empty, QStringLiteral("<\\1sheetData></\\1sheetData>"));
    // The greedy match runs from the first added row to just before the closing tag with the same
    // prefix, which the lookahead leaves in place. The closing quote after the number keeps row 3
    // from matching row 30. The template's own XML has no row of that number, so there nothing is
    // removed and both sides can be compared.
    const QRegularExpression added(QStringLiteral(R"(<((?:\w+:)?)row r="%1".*(?=</\1sheetData>))").arg(firstNewRow),
                                   QRegularExpression::DotMatchesEverythingOption);
    return sheet.remove(added).toUtf8();
}

// One template together with what the export must make of it. The builders fill it by position, so
// the order of the fields matters; `utf8Names` stands last with a default so that they can leave
// it out.
struct TemplateCase {
    const char* name;
    Parts parts;
    QString sheetPart;
    QString sheetName;
    // The row where the first grid row must land. It lies below the template's rows and also below
    // tables and merged ranges that reach further down.
    int firstNewRow;
    // The value expected after the export, not the one in the template: A1:B2 with three columns
    // and two rows added from row 3 becomes A1:C4.
    QString dimension;  // "" when the sheet has none
    // A new cell and the style its column gives it ("" for none).
    QString styledCell;
    // Compared with the cell's `s` attribute as text, so it is the style's index and not its
    // formatting.
    QString style;
    // The template's entries say that their names are UTF-8.
    bool utf8Names = false;
};

// Works on its own copy of the list, so the caller's parts stay as they are and the order of
// entries is kept. A name that matches no part changes nothing and raises no error.
Parts replaced(Parts parts, const QString& name, const QByteArray& bytes) {
    for (auto& [n, b] : parts)
        if (n == name) b = bytes;
    return parts;
}

// As a common spreadsheet program writes it: the default namespace,
// mc:Ignorable prefixes, a calculation element without the flag.
TemplateCase ignorablePrefixes() {
    // `xr2` and `xr3` are named in the value of mc:Ignorable and used nowhere else in the sheet.
    // An XML writer that drops unused namespace declarations would leave that attribute naming
    // undeclared prefixes, which the byte comparison of the sheet catches. Rows 1 and 2 are taken,
    // so the new ones are 3 and 4.
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac xr xr2 xr3" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision" xmlns:xr2="http://schemas.microsoft.com/office/spreadsheetml/2015/revision2" xmlns:xr3="http://schemas.microsoft.com/office/spreadsheetml/2016/revision3" xr:uid="{00000000-0001-0000-0000-000000000000}"><dimension ref="A1:B2"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/><sheetData><row r="1" spans="1:2" x14ac:dyDescent="0.25"><c r="A1" t="inlineStr"><is><t>品項</t></is></c><c r="B1" t="inlineStr"><is><t>數量</t></is></c></row><row r="2" spans="1:2" x14ac:dyDescent="0.25"><c r="A2"><v>7</v></c></row></sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
    // Here `calcPr` exists without fullCalcOnLoad, so the export has to add the attribute to an
    // element that is already there, amid children from foreign namespaces.
    const QByteArray workbook = kXmlHead + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15 xr xr6 xr10 xr2" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main" xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision"><fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27425"/><workbookPr defaultThemeVersion="166925"/><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice Requires="x15"><x15ac:absPath xmlns:x15ac="http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac" url="C:\R\"/></mc:Choice></mc:AlternateContent><xr:revisionPtr revIDLastSave="0" documentId="8_{0}" xr6:coauthVersionLast="47" xmlns:xr6="http://schemas.microsoft.com/office/spreadsheetml/2016/revision6"/><bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15840"/></bookViews><sheets><sheet name="REPORT" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="191029"/><extLst><ext uri="{140A7094-0E35-4892-8432-C4D2E57EDEB5}" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"><x15:workbookPr chartTrackingRefBase="1"/></ext></extLst></workbook>)";
    return {"default namespace, mc:Ignorable", replaced(workbookParts({{"REPORT", sheet}}), "xl/workbook.xml", workbook),
            "xl/worksheets/sheet1.xml", "REPORT", 3, "A1:C4", {}, {}};
}

// No rows at all: the export must open up `<sheetData/>` and start at row 1, so the dimension
// grows from A1 to A1:C2. Other tests use these parts as their plain template, where the appended
// rows are the sheet's whole content.
TemplateCase emptySheetData() {
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";
    return {"empty sheetData", workbookParts({{"REPORT", sheet}}), "xl/worksheets/sheet1.xml", "REPORT", 1, "A1:C2", {}, {}};
}

// Rows and cells without "r", in a prefixed main namespace.
TemplateCase rowsWithoutNumbers() {
    // A row without a number follows the one before it: the three rows are 1, 4 and 5, so the new
    // ones are 6 and 7. Counting row elements would give 4, and taking the highest written number
    // would give 5. Column 3 carries style 2, which the new cell C6 must take over.
    const QByteArray sheet = kXmlHead + R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:dimension ref="A1:B5"/><x:cols><x:col min="1" max="2" width="12" customWidth="1"/><x:col min="3" max="3" width="9" style="2" customWidth="1"/></x:cols><x:sheetData><x:row><x:c t="inlineStr"><x:is><x:t>一</x:t></x:is></x:c><x:c><x:v>1</x:v></x:c></x:row><x:row r="4"><x:c r="A4"><x:v>4</x:v></x:c></x:row><x:row><x:c><x:v>5</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
    return {"rows and cells without r", workbookParts({{"REPORT", sheet}}), "xl/worksheets/sheet1.xml", "REPORT", 6, "A1:C7", "C6", "2"};
}

// REPORT (written "Report") is the second sheet, reached by an absolute target.
TemplateCase secondSheetAbsoluteTarget() {
    // This first sheet must come through untouched. If the export took the first sheet instead of
    // looking REPORT up by name, the check on copied entries would fail.
    const QByteArray first = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>9</v></c></row></sheetData></worksheet>)";
    const QByteArray report = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>head</t></is></c></row></sheetData></worksheet>)";
    Parts parts = workbookParts({{"Summary", first}, {"Report", report}});
    // A target with a leading slash starts at the root of the package, while
    // "worksheets/sheet2.xml" starts at the workbook's folder `xl`. Both mean the same part, so
    // the export has to resolve the two forms alike.
    for (auto& [n, b] : parts)
        if (n == u"xl/_rels/workbook.xml.rels") b.replace("Target=\"worksheets/sheet2.xml\"", "Target=\"/xl/worksheets/sheet2.xml\"");
    // The sheet has no dimension, and the empty expected value means that the export must not add
    // one.
    return {"second sheet, absolute target", parts, "xl/worksheets/sheet2.xml", "Report", 2, {}, {}, {}};
}

// A table that reaches below the last row, merged cells after sheetData.
TemplateCase tableAndMergedCells() {
    // The rows end at 3 but the table ends at row 8, so the new ones go to 9 and 10. The merge in
    // row 1 and the table reference stand after the sheet data and must stay there byte for byte.
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1:C3"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>title</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>a</t></is></c><c r="B2" t="inlineStr"><is><t>b</t></is></c><c r="C2" t="inlineStr"><is><t>c</t></is></c></row><row r="3"><c r="A3"><v>1</v></c></row></sheetData><mergeCells count="1"><mergeCell ref="A1:C1"/></mergeCells><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/><tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>)";
    Parts parts = workbookParts({{"REPORT", sheet}});
    // Links rId1 of the sheet to the table. The target is relative to `xl/worksheets`, so
    // "../tables/table1.xml" is the part added next; without this link the table's range could not
    // be found from the sheet.
    parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels", kXmlHead + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/table" Target="../tables/table1.xml"/></Relationships>)");
    // The range A2:C8 sets where the new rows may begin. The export does not stretch the table
    // over them: this part is among those whose checksum must stay the same.
    parts.emplace_back("xl/tables/table1.xml", kXmlHead + R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" id="1" name="T1" displayName="T1" ref="A2:C8" totalsRowShown="0"><autoFilter ref="A2:C8"/><tableColumns count="3"><tableColumn id="1" name="a"/><tableColumn id="2" name="b"/><tableColumn id="3" name="c"/></tableColumns><tableStyleInfo name="TableStyleMedium2" showFirstColumn="0" showLastColumn="0" showRowStripes="1" showColumnStripes="0"/></table>)");
    return {"table and merged cells", parts, "xl/worksheets/sheet1.xml", "REPORT", 9, "A1:C10", {}, {}};
}

// An empty merged range below the last row: the rows go below it, not
// under it where the merge hides them.
TemplateCase mergedRangeBelowTheLastRow() {
    // The last row is 2, but the second merge ends at row 6. The larger of the two counts, so the
    // new rows are 7 and 8 and the dimension becomes A1:C8.
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:B2"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>title</t></is></c></row><row r="2"><c r="A2"><v>2</v></c></row></sheetData><mergeCells count="2"><mergeCell ref="A1:B1"/><mergeCell ref="A5:C6"/></mergeCells></worksheet>)";
    return {"merged range below the last row", workbookParts({{"REPORT", sheet}}), "xl/worksheets/sheet1.xml", "REPORT", 7, "A1:C8", {}, {}};
}

// A workbook without <calcPr> but with the children around where it goes.
TemplateCase definedNamesAndExtensions() {
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)";
    // The workbook schema fixes the order of these children: `calcPr` comes after `definedNames`
    // and before `extLst`. Put at the very end, the new element would break that order.
    const QByteArray workbook = kXmlHead + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView/></bookViews><sheets><sheet name="REPORT" sheetId="1" r:id="rId1"/></sheets><definedNames><definedName name="Rows">REPORT!$A:$A</definedName></definedNames><extLst><ext uri="{140A7094-0E35-4892-8432-C4D2E57EDEB5}"/></extLst></workbook>)";
    return {"defined names and extensions, no calcPr", replaced(workbookParts({{"REPORT", sheet}}), "xl/workbook.xml", workbook),
            "xl/worksheets/sheet1.xml", "REPORT", 2, {}, {}, {}};
}

// REPORT's part named in Chinese, as a spreadsheet program in a Chinese
// locale may name it: the zip says that its names are UTF-8.
TemplateCase chineseSheetPartName() {
    const QString part = QStringLiteral("xl/worksheets/工作表1.xml");
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:B2"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>月營業報表</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>品項</t></is></c><c r="B2" t="inlineStr"><is><t>數量</t></is></c></row></sheetData></worksheet>)";
    Parts parts = workbookParts({{"REPORT", sheet}});
    for (auto& [n, b] : parts) {
        // Changes the references inside the parts, while the next step renames the entry itself.
        // Both are needed, since the workbook's relationship has to lead to the name under which
        // the zip holds the sheet. The short form without `xl/` matches relative and absolute
        // references alike.
        b.replace("worksheets/sheet1.xml", "worksheets/工作表1.xml");
        if (n == u"xl/worksheets/sheet1.xml") n = part;
    }
    TemplateCase c{"a sheet part named in Chinese", parts, part, "REPORT", 3, "A1:C4", {}, {}};
    // Makes `zipParts` mark the names as UTF-8, so that the Chinese name can be told from one in a
    // local code page.
    c.utf8Names = true;
    return c;
}

// The names of the workbook part's children, in their order.
QStringList workbookChildren(const QByteArray& xml) {
    // The root element is at depth 1, so names are taken at depth 2. Qt reports an empty element
    // as a start and an end, which keeps the depth right for `<sheets/>` and the like. Prefixes
    // are dropped, and malformed XML ends the loop with the names found so far.
    QStringList names;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && ++depth == 2) names << r.name().toString();
        if (r.isEndElement()) --depth;
    }
    return names;
}

// Made by libxlsxwriter: a styled heading row, a column with a width and a
// style, a second sheet with a formula over REPORT.
TemplateCase madeByXlsxWriter(const QString& scratch) {
    // The tool writes its workbook to `scratch`. Its parts are then read back into a list, so that
    // the test can zip this template the same way as the handwritten ones.
    runTool(QStringLiteral(KP_XLSXWRITER_TEMPLATE), {scratch});
    Parts parts;
    for (const QString& name : entryNames(scratch)) parts.emplace_back(name, readPart(scratch, name));
    // The column's style, as the template gives it.
    const QByteArray sheet = readPart(scratch, "xl/worksheets/sheet1.xml");
    const qsizetype col = sheet.indexOf("<col min=\"3\"");
    // The style index is the library's choice, so it is read from the file and not fixed here. The
    // 7 is the length of `style="`, which puts the position on the first character of the value;
    // the text up to the next quote is then the index.
    const qsizetype style = sheet.indexOf("style=\"", col) + 7;
    EXPECT_GE(col, 0);
    return {"made by libxlsxwriter", parts, "xl/worksheets/sheet1.xml", "REPORT", 2, "A1:C3", "C2", QString::fromLatin1(sheet.mid(style, sheet.indexOf('"', style) - style))};
}

// The rows of a sheet part: their namespace and number, in document order.
std::vector<std::pair<QString, int>> sheetRows(const QByteArray& xml) {
    // A row without `r` is listed with number 0, because an empty value converts to 0. The
    // template with unnumbered rows thus gives 0, 4, 0, 6, 7 after the export, which still meets
    // the checks on the last three rows.
    std::vector<std::pair<QString, int>> rows;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"row")
            rows.emplace_back(r.namespaceUri().toString(), r.attributes().value(QLatin1StringView("r")).toInt());
    return rows;
}

// The value of `attribute` on the first element `name` of the main namespace.
QString mainAttribute(const QByteArray& xml, QStringView name, QStringView attribute) {
    // Gives "" both when the element is missing and when it lacks the attribute. A case with an
    // empty expected dimension relies on this.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.namespaceUri() == kMain && r.name() == name) return r.attributes().value(attribute.toString()).toString();
    return {};
}

// What a reader finds wrong with the XML, "" when it is well-formed.
QString xmlError(const QByteArray& xml) {
    // A parse error also makes `atEnd()` true, so the loop stops at the first fault and the error
    // is still there to be read afterwards.
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return r.hasError() ? r.errorString() : QString();
}

// Sets up two folders for each test: `out` for exported files and `exe` standing for the program's
// own folder, where the save button looks for Report.xlsx. Tests that call `Save2SampleXLS`
// directly name the file to fill themselves and need no template in `exe`.
class ReportTemplate : public ReportWorld {
protected:
    ReportTemplate() {
        QDir().mkpath(env.path(QStringLiteral("out")));
        QDir().mkpath(env.path(QStringLiteral("exe")));
        // No program file is created at this path. What counts is its folder, since tests plant
        // and remove templates there.
        os::setProgramPathForTesting(env.path(QStringLiteral("exe/kitchenprint")));
    }
    // The program path and the file chooser are overrides that outlive the fixture. Left set, they
    // would point later tests at this test's folders.
    ~ReportTemplate() override {
        os::setProgramPathForTesting({});
        ui::setSaveFileChooserForTesting({});
    }
    // `ResetPage` comes first because it starts the grid afresh: a test that calls this again with
    // one row counts on the earlier rows being gone.
    void grid(const std::vector<QStringList>& rows, int cols) {
        w().ResetPage(cols);
        for (const QStringList& r : rows) w().fgList().addRow(r);
    }
    // Hidden entries and folders are listed too, so a temporary file left behind under a dotted
    // name makes the comparison fail.
    QStringList outFiles() const { return QDir(env.path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name); }
    QString out(const QString& name) const { return env.path(QStringLiteral("out/") + name); }
    // The replace question is answered Yes.
    void saveButtonAnswers(const QString& file) {
        // Replaces the list of answers with a single Yes, so tests call this again before each
        // click. The chooser holds its own copy of the file name and does not depend on the
        // caller's variable.
        env.notifier.answers = {mb::Yes};
        ui::setSaveFileChooserForTesting([file](const ui::SaveFileRequest&) { return file; });
    }
    // The last box says so; `boxes` were shown in all.
    void cannotOpen(const QString& file, std::size_t boxes = 1) {
        // An assertion leaves this helper but not the test that called it. It has to come before
        // the checks on the last box, which would otherwise read from an empty list.
        ASSERT_EQ(env.notifier.boxes.size(), boxes);
        EXPECT_EQ(env.notifier.boxes.back().prompt, QStringLiteral("無法開啟輸出檔:") + file);
        EXPECT_EQ(env.notifier.boxes.back().title, QString());
        EXPECT_TRUE(readBytes(gErrFile).contains("frmPrint_Save2SampleXLS"));
    }
};

TEST_F(ReportTemplate, RowsGoBelowTheLastUsedRowInTheSheetsOwnNamespaceAndNothingElseChanges) {
    std::vector<TemplateCase> cases = {ignorablePrefixes(), emptySheetData(), rowsWithoutNumbers(), secondSheetAbsoluteTarget(), tableAndMergedCells(),
                                       mergedRangeBelowTheLastRow(), definedNamesAndExtensions(), chineseSheetPartName(),
                                       madeByXlsxWriter(env.path(QStringLiteral("scratch.xlsx")))};
    grid(kGrid, 3);
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = out(QStringLiteral("t.xlsx"));
        // `Save2SampleXLS` fills this file in place, so the checksums, flags, raw bytes and names
        // have to be taken from it before the call.
        zipParts(file, c.parts, c.utf8Names);
        const auto crcsBefore = entryCrcs(file);
        const auto flagsBefore = entryFlags(file);
        const auto rawBefore = rawEntries(file);
        const QStringList namesBefore = entryNames(file);

        w().Save2SampleXLS(w().fgList(), file);
        EXPECT_TRUE(env.notifier.boxes.empty());
        EXPECT_EQ(outFiles(), QStringList{"t.xlsx"}) << "no temporary file is left";

        EXPECT_EQ(entryNames(file), namesBefore);
        auto crcsAfter = entryCrcs(file);
        auto rawAfter = rawEntries(file);
        auto flagsAfter = entryFlags(file);
        for (const auto& [name, crc] : crcsBefore) {
            if (name != c.sheetPart && name != u"xl/workbook.xml") {
                EXPECT_EQ(crcsAfter[name], crc) << name.toStdString();
                // Compares the stored bytes of the entry, not just its content: an entry that was
                // unpacked and packed again could keep its checksum and still fail here.
                EXPECT_EQ(rawAfter[name], rawBefore.at(name)) << name.toStdString();
                EXPECT_EQ(flagsAfter[name], flagsBefore.at(name)) << name.toStdString();
            } else {
                // Written anew: its name as the template wrote it.
                EXPECT_EQ(flagsAfter[name] & 0x800, flagsBefore.at(name) & 0x800) << name.toStdString();
            }
        }

        const QByteArray sheet = readPart(file, c.sheetPart);
        for (const auto& [name, bytes] : c.parts) {
            if (name == c.sheetPart) {
                EXPECT_EQ(withoutAddedRows(sheet, c.firstNewRow), withoutAddedRows(bytes, c.firstNewRow));
            }
        }
        const auto rows = sheetRows(sheet);
        ASSERT_GE(rows.size(), 2U);
        for (const auto& [ns, number] : rows) EXPECT_EQ(ns, kMain);
        EXPECT_EQ(rows[rows.size() - 2].second, c.firstNewRow);
        EXPECT_EQ(rows.back().second, c.firstNewRow + 1);
        // A template that was empty has just the two new rows. Otherwise the row before them must
        // have a lower number, so that the rows stay in ascending order and no number is used
        // twice.
        if (rows.size() > 2) {
            EXPECT_LT(rows[rows.size() - 3].second, c.firstNewRow);
        }
        EXPECT_EQ(mainAttribute(sheet, u"dimension", u"ref"), c.dimension);
        if (!c.styledCell.isEmpty()) {
            QXmlStreamReader r(sheet);
            // The starting text tells a missing cell from a cell without a style, which would give
            // "".
            QString style = QStringLiteral("(no cell)");
            while (!r.atEnd())
                if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"c" && r.attributes().value(QLatin1StringView("r")) == c.styledCell)
                    style = r.attributes().value(QLatin1StringView("s")).toString();
            EXPECT_EQ(style, c.style);
        }
        const QByteArray workbook = readPart(file, QStringLiteral("xl/workbook.xml"));
        EXPECT_EQ(mainAttribute(workbook, u"calcPr", u"fullCalcOnLoad"), QStringLiteral("1"));
        // <calcPr> in its place among the workbook's children.
        const QStringList children = workbookChildren(workbook);
        const qsizetype calcPr = children.indexOf(QStringLiteral("calcPr"));
        EXPECT_GT(calcPr, children.indexOf(QStringLiteral("sheets")));
        // Without `definedNames` the index is -1 and this holds by itself. A missing `calcPr` is
        // also -1, but that already fails the check against `sheets`. `extLst` needs the
        // `contains` guard, since -1 there would fail a correct workbook.
        EXPECT_GT(calcPr, children.indexOf(QStringLiteral("definedNames")));
        if (children.contains(QStringLiteral("extLst"))) {
            EXPECT_LT(calcPr, children.indexOf(QStringLiteral("extLst")));
        }

        const auto readBack = readSheet(file, c.sheetName);
        ASSERT_GE(readBack.size(), 2U);
        for (std::size_t i = 0; i < 2; ++i) {
            // Takes the last two rows, since the template's own rows come first. Empty cells past
            // the third column are then dropped, so that a wider template does not change the
            // comparison.
            QStringList got = readBack[readBack.size() - 2 + i];
            while (got.size() > 3 && got.back().isEmpty()) got.removeLast();
            EXPECT_EQ(got, kReadBack[i]);
        }
        QFile::remove(file);
    }
}

// A template whose entries differ in how they are named and flagged, as a
// zip tool on a Traditional Chinese system may leave them: a UTF-8 name
// with its sizes after the data (bits 11 and 3), then a second sheet and
// its relationships named in code page 950 without either flag, then plain
// ASCII names. Every copied entry keeps its name bytes and flags, in the
// central directory and in its local header; an entry the export writes
// keeps its name and the template's bits 11 and 3.
TEST_F(ReportTemplate, EveryEntryKeepsItsNameBytesAndFlags) {
    // 0x0800 is bit 11 and 0x0008 is bit 3.
    constexpr quint16 kUtf8AndDescriptor = 0x0808;
    const QByteArray report = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)";
    const QByteArray details = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData/><pageSetup paperSize="9" r:id="rId1"/></worksheet>)";
    const QString detailsPart = QStringLiteral("xl/worksheets/工作表2.xml");
    // The order is part of the test: a UTF-8 name comes before the code page names, so a writer
    // that settled on one encoding from the first entry would get the following ones wrong.
    std::vector<HandZipEntry> entries = {
        {QStringLiteral("customXml/項目1.xml").toUtf8(), kUtf8AndDescriptor, kXmlHead + "<items/>"},
        {text::toAnsi(detailsPart), 0, details},
        {text::toAnsi(u"xl/worksheets/_rels/工作表2.xml.rels"), 0,
         kXmlHead + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings" Target="../printerSettings/printerSettings1.bin"/></Relationships>)"},
        {"xl/printerSettings/printerSettings1.bin", 0, QByteArray("\x01\x04\x00\x05\xdc\x00", 6)},
    };
    // The structured binding copies each part, so its bytes can be edited. The second sheet is
    // skipped because it already stands in the list under its code page name.
    for (auto [name, bytes] : workbookParts({{"REPORT", report}, {"明細", details}})) {
        if (name == u"xl/worksheets/sheet2.xml") continue;
        // Dropping the first three characters leaves the path without `xl/`. The XML refers to the
        // part in UTF-8 while the zip names it in code page 950, so the two agree as text but not
        // as bytes.
        bytes.replace("worksheets/sheet2.xml", detailsPart.sliced(3).toUtf8());
        bytes.replace(R"(<Default Extension="xml")", R"(<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings"/><Default Extension="xml")");
        // The two entries that the export writes start with different flags: the workbook has both
        // bits and the first sheet has neither. Setting the bits for all or for none would fail
        // one of them.
        entries.push_back({name.toUtf8(), name == u"xl/workbook.xml" ? kUtf8AndDescriptor : quint16{0}, bytes});
    }
    const QString file = out(QStringLiteral("t.xlsx"));
    writeBytes(file, handZip(entries));
    const std::vector<ZipRecord> before = zipRecords(readBytes(file));
    ASSERT_EQ(before.size(), entries.size());
    // Checks the input before the export: if `handZip` had changed a name or flag, the comparisons
    // below would say nothing about the export.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(before[i].name, entries[i].name);
        ASSERT_EQ(before[i].flags, entries[i].flags);
    }

    grid(kGrid, 3);
    w().Save2SampleXLS(w().fgList(), file);
    EXPECT_TRUE(env.notifier.boxes.empty());

    const std::vector<ZipRecord> after = zipRecords(readBytes(file));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::string name = before[i].name.toHex(' ').toStdString();
        SCOPED_TRACE(testing::Message() << "entry " << i << " named " << name);
        EXPECT_EQ(after[i].name.toHex(' ').toStdString(), name);
        EXPECT_EQ(after[i].localName.toHex(' ').toStdString(), name);
        const bool written = before[i].name == "xl/workbook.xml" || before[i].name == "xl/worksheets/sheet1.xml";
        // A copied entry is compared in all 16 flag bits, a written one in bits 11 and 3 alone.
        const quint16 kept = written ? kUtf8AndDescriptor : 0xFFFF;
        EXPECT_EQ(after[i].flags & kept, before[i].flags & kept);
        // The local header is held to the flags that the central directory had before. The two
        // places must agree, since a reader may use either.
        EXPECT_EQ(after[i].localFlags & kept, before[i].flags & kept);
    }
    EXPECT_EQ(inlineCells(readPart(file, QStringLiteral("xl/worksheets/sheet1.xml"))).at(QStringLiteral("A2")), kGrid[0][0]);
}

TEST_F(ReportTemplate, TheSaveButtonFillsACopyOfReportXlsxAndLeavesTheTemplateAsItWas) {
    const QString templ = env.path(QStringLiteral("exe/Report.xlsx"));
    zipParts(templ, emptySheetData().parts);
    // A decoy beside the real template. Using it, or logging that it is ignored, would break the
    // expectations below.
    writeBytes(env.path(QStringLiteral("exe/Report.xls")), "old template");
    const QByteArray templateBytes = readBytes(templ);
    writeBytes(out(QStringLiteral("r.xlsx")), "old");
    grid(kGrid, 3);
    // The chosen name ends in .xls, yet the result must be r.xlsx. That file already exists, so
    // the replace question has to be asked about the corrected name.
    saveButtonAnswers(out(QStringLiteral("r.xls")));
    w().cmdSaveXLS_Click();
    EXPECT_EQ(outFiles(), QStringList{"r.xlsx"});
    // Exact equality also shows that no heading row is written: with a template the sheet holds
    // the two data rows and nothing else.
    EXPECT_EQ(readSheet(out(QStringLiteral("r.xlsx")), QStringLiteral("REPORT")), kReadBack);
    EXPECT_EQ(readBytes(templ), templateBytes);
    // "Report.xls" is also the beginning of "Report.xlsx", so this demands that the log names
    // neither file.
    EXPECT_FALSE(readBytes(gLogFile).contains("Report.xls")) << "the .xlsx template is used";
    EXPECT_EQ(env.notifier.boxes.size(), 1U) << "only the replace question";
}

// A template that is no .xlsx file (an old Report.xls alone, a folder named
// Report.xlsx) is not used: a new workbook, and a log line naming it.
TEST_F(ReportTemplate, ATemplateThatIsNoWorkbookFileGivesANewWorkbookAndALogLine) {
    const struct {
        const char* name;
        std::function<void()> plant;
        QByteArray logged;
    } cases[] = {
        {"an old Report.xls alone", [this] { writeBytes(env.path(QStringLiteral("exe/Report.xls")), "old template"); }, "報表範本 Report.xls 不使用"},
        {"a folder named Report.xlsx", [this] { QDir().mkpath(env.path(QStringLiteral("exe/Report.xlsx"))); }, "報表範本 Report.xlsx 不使用"},
    };
    grid(kGrid, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // The first case leaves r.xlsx behind, so the second one writes over an existing file and
        // needs the Yes.
        saveButtonAnswers(out(QStringLiteral("r.xlsx")));
        w().cmdSaveXLS_Click();
        const auto rows = readSheet(out(QStringLiteral("r.xlsx")), QStringLiteral("REPORT"));
        ASSERT_EQ(rows.size(), 3U);
        // A new workbook starts with the grid's column headings, which makes three rows and shows
        // that no template was filled.
        EXPECT_EQ(rows[0], (QStringList{"F0", "F1", "F2"}));
        // The log is in the system code page and the expected text in UTF-8, so both are turned
        // into `QString` before they are compared.
        EXPECT_TRUE(text::fromAnsi(readBytes(gLogFile)).contains(QString::fromUtf8(c.logged))) << c.logged.toStdString();
        // Removes the planted file or folder, so that the second case does not also find the first
        // one's Report.xls. The log goes too, since an old line could satisfy the next check.
        QDir(env.path(QStringLiteral("exe"))).removeRecursively();
        QDir().mkpath(env.path(QStringLiteral("exe")));
        QFile::remove(gLogFile);
    }
}

TEST_F(ReportTemplate, AnUnusableTemplateIsSaidInAMessageAndTheTargetStaysAsItWas) {
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
    const Parts good = workbookParts({{"REPORT", sheet}});
    Parts chart = good;
    // Counts on the order of `workbookParts`: index 2 is the workbook and index 3 its
    // relationships. The replacement does nothing when the text is not found, so another order
    // would leave the template usable and the case would fail for that reason.
    chart[3].second.replace("relationships/worksheet\"", "relationships/chartsheet\"");
    Parts strict = good;
    strict[2].second.replace("http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main");
    // An entry that is copied as it is, not read for the report.
    Parts styled = good;
    styled.emplace_back(QStringLiteral("xl/styles.xml"), kXmlHead + R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs></styleSheet>)");
    const struct {
        const char* name;
        Parts parts;
        // Cases whose fault lies in the XML leave this null. The three others are damaged after
        // zipping, because zipping itself would store a matching checksum and size.
        void (*damage)(QByteArray& zip, const QString& entry) = nullptr;
    } cases[] = {
        {"a byte of a copied entry's data flipped", styled, flipDataByte},
        {"a copied entry's stored CRC wrong", styled, wrongCrc},
        {"a copied entry's data ending before its stated size", styled, longerStatedSize},
        {"no sheet REPORT", workbookParts({{"REPORTS", sheet}})},
        {"REPORT is a chart sheet", chart},
        {"strict namespaces", strict},
        {"damaged sheet", replaced(good, "xl/worksheets/sheet1.xml", kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"></sheetData></worksheet>)")},
        {"no workbook part", Parts(good.begin(), good.begin() + 2)},
        {"not a zip", {}},
    };
    grid(kGrid, 3);
    const QString file = out(QStringLiteral("t.xlsx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty part list marks the case that is not a zip at all.
        if (c.parts.empty())
            writeBytes(file, "PK not really");
        else
            zipParts(file, c.parts);
        if (c.damage) {
            QByteArray zip = readBytes(file);
            c.damage(zip, QStringLiteral("xl/styles.xml"));
            writeBytes(file, zip);
        }
        // Taken after the damage, so the check demands that even a broken file is left exactly as
        // it was found.
        const QByteArray before = readBytes(file);
        env.notifier.boxes.clear();
        QFile::remove(gErrFile);
        w().Save2SampleXLS(w().fgList(), file);
        cannotOpen(file);
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(outFiles(), QStringList{"t.xlsx"});
    }

    // From the save button: the earlier target stays.
    zipParts(env.path(QStringLiteral("exe/Report.xlsx")), workbookParts({{"Sheet1", sheet}}));
    writeBytes(out(QStringLiteral("r.xlsx")), "old");
    env.notifier.boxes.clear();
    saveButtonAnswers(out(QStringLiteral("r.xlsx")));
    w().cmdSaveXLS_Click();
    // Two boxes: the replace question, then the error. The Yes has been given by then, so the old
    // file must outlast a failure that comes after the user agreed to replace it.
    cannotOpen(out(QStringLiteral("r.xlsx")), 2);
    EXPECT_EQ(readBytes(out(QStringLiteral("r.xlsx"))), "old");
}

// The template chosen as the target, however it is spelled, is an
// unusable template: appending to it would change every later export.
TEST_F(ReportTemplate, TheTemplateItselfAsTheTargetIsRefusedAndStaysAsItWas) {
    const QString templ = env.path(QStringLiteral("exe/Report.xlsx"));
    zipParts(templ, emptySheetData().parts);
    const QByteArray templateBytes = readBytes(templ);
    // Makes a second path to the same template. Comparing paths as text would miss it, so the
    // export has to find out that both lead to one file.
    ASSERT_TRUE(QFile::link(env.path(QStringLiteral("exe")), out(QStringLiteral("exe-link"))));
    // Its own path, and through a link to its folder.
    const QString spellings[] = {templ, out(QStringLiteral("exe-link/Report.xlsx"))};
    grid(kGrid, 3);
    for (const QString& target : spellings) {
        SCOPED_TRACE(target.toStdString());
        env.notifier.boxes.clear();
        QFile::remove(gErrFile);
        saveButtonAnswers(target);
        w().cmdSaveXLS_Click();
        cannotOpen(target, 2);
        EXPECT_EQ(readBytes(templ), templateBytes);
        // Looks into `exe`, where the target lies in both spellings. Hidden files are included,
        // since a temporary file may have a dotted name.
        EXPECT_EQ(QDir(env.path(QStringLiteral("exe"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Report.xlsx"}) << "no temporary file is left";
    }
}

// A write that fails part-way (here a file size limit, as a full disk
// would) names the system's reason: in the template export's error box,
// and in the new workbook's error record beside its box.
TEST_F(ReportTemplate, AFailedWriteNamesTheSystemsReason) {
    std::vector<QStringList> rows;
    for (int i = 0; i < 4000; ++i) {
        QStringList row;
        // Each cell hashes a different number, so the text hardly compresses: 12,000 cells of 64
        // hex digits carry 384,000 bytes of information, well above the limit of 262,144. Repeated
        // text could shrink below the limit and the write would succeed.
        for (int c = 0; c < 3; ++c) row << QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(i * 3 + c), QCryptographicHash::Sha256).toHex());
        rows.push_back(row);
    }
    grid(rows, 3);
    zipParts(out(QStringLiteral("t.xlsx")), emptySheetData().parts);
    const QByteArray before = readBytes(out(QStringLiteral("t.xlsx")));
    // EFBIG is the error for writing past the file size limit. The text is asked from the system
    // in its own locale, so the check does not depend on the language of the machine.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    QString newRecord;
    {
        // The limit is set after the template has been written and applies within this block.
        FileSizeLimit limit(256 * 1024);
        w().Save2SampleXLS(w().fgList(), out(QStringLiteral("t.xlsx")));
        // Removes the record left by the template export, so that `newRecord` can come from
        // `Save2XLS` alone.
        QFile::remove(gErrFile);
        w().Save2XLS(w().fgList(), out(QStringLiteral("new.xlsx")));
        newRecord = QString::fromLocal8Bit(readBytes(gErrFile));
    }
    ASSERT_EQ(env.notifier.boxes.size(), 2U);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("frmPrint_Save2SampleXLS")));
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(reason)) << env.notifier.boxes[0].prompt.toStdString();
    // The new workbook's box gives just the file. Its reason is in the error record, which is why
    // that was read separately.
    EXPECT_EQ(env.notifier.boxes[1].prompt, QStringLiteral("無法開啟輸出檔:") + out(QStringLiteral("new.xlsx")));
    EXPECT_TRUE(newRecord.contains(QStringLiteral("frmPrint_Save2XLS")));
    EXPECT_TRUE(newRecord.contains(reason)) << newRecord.toStdString();
    EXPECT_EQ(readBytes(out(QStringLiteral("t.xlsx"))), before);
    EXPECT_EQ(outFiles(), QStringList{"t.xlsx"}) << "no temporary file is left";
}

// The file-size limit reached in the workbook's last bytes, where the zip's
// central directory and its end record are written: either export fails as
// a failed write does, with the system's reason, and the earlier file stays.
TEST_F(ReportTemplate, ALimitInTheLastBytesFailsEitherWorkbookWithTheSystemsReason) {
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString templ = out(QStringLiteral("t.xlsx"));
    const QString fresh = out(QStringLiteral("new.xlsx"));
    // Runs both exports through the same steps. `plant` restores the file that must outlast a
    // failed save, and `save` performs the export over it.
    const struct {
        const char* name;
        QString target;
        std::function<void()> plant;  // the file before the export
        std::function<void()> save;
        QString record;
        QString box;  // the box says this or holds it
    } writers[] = {
        {"the template", templ, [&] { zipParts(templ, emptySheetData().parts); }, [&] { w().Save2SampleXLS(w().fgList(), templ); },
         QStringLiteral("frmPrint_Save2SampleXLS"), QStringLiteral("frmPrint_Save2SampleXLS")},
        {"the new workbook", fresh, [&] { writeBytes(fresh, "old"); }, [&] { w().Save2XLS(w().fgList(), fresh); },
         QStringLiteral("frmPrint_Save2XLS"), QStringLiteral("無法開啟輸出檔:") + fresh},
    };
    grid(kGrid, 3);
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        // Where the zip's tail lies, from the same export that succeeds.
        writer.plant();
        // This first run has no limit and gives the positions used below. That works because a
        // repeated export of the same grid gives a file of the same layout and size.
        writer.save();
        ASSERT_TRUE(env.notifier.boxes.empty());
        const QByteArray whole = readBytes(writer.target);
        const ZipTail tail = zipTail(whole);
        ASSERT_GT(tail.centralDirectory, 0);
        ASSERT_GT(tail.endRecord, tail.centralDirectory);
        // Three cuts: all entries fit but nothing of the central directory, the directory fits but
        // not the end record, and everything fits but the last byte. The last one may surface as
        // late as the final flush or close, so an export that ignored errors there would report
        // success.
        for (const qsizetype limit : {tail.centralDirectory, tail.endRecord, whole.size() - 1}) {
            SCOPED_TRACE(limit);
            // The previous file is removed before planting, so that each limit starts from the
            // same content.
            QFile::remove(writer.target);
            writer.plant();
            const QByteArray before = readBytes(writer.target);
            env.notifier.boxes.clear();
            QFile::remove(gErrFile);
            {
                FileSizeLimit cut(static_cast<rlim_t>(limit));
                writer.save();
            }
            ASSERT_EQ(env.notifier.boxes.size(), 1U);
            EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(writer.box)) << env.notifier.boxes[0].prompt.toStdString();
            const QString record = QString::fromLocal8Bit(readBytes(gErrFile));
            EXPECT_TRUE(record.contains(writer.record)) << record.toStdString();
            EXPECT_TRUE(record.contains(reason)) << record.toStdString();
            EXPECT_EQ(readBytes(writer.target), before);
            EXPECT_EQ(outFiles(), QStringList{QFileInfo(writer.target).fileName()}) << "no temporary file is left";
        }
        // The second writer expects its own file alone in the folder, and its run without a limit
        // requires that no box has been shown.
        QFile::remove(writer.target);
        env.notifier.boxes.clear();
    }
}

TEST_F(ReportTemplate, RowsPastTheLastRowOfASheetFailTheExportWithAnErrorBox) {
    // A sheet ends at row 1,048,576, so one row is free. The two grid rows would need 1,048,576
    // and 1,048,577, and the export must fail as a whole instead of writing the one that fits.
    const QByteArray sheet = kXmlHead + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1048575"/></sheetData></worksheet>)";
    const QString file = out(QStringLiteral("t.xlsx"));
    zipParts(file, workbookParts({{"REPORT", sheet}}));
    const QByteArray before = readBytes(file);
    grid(kGrid, 3);
    w().Save2SampleXLS(w().fgList(), file);
    ASSERT_EQ(env.notifier.boxes.size(), 1U);
    EXPECT_TRUE(env.notifier.boxes[0].prompt.contains(QStringLiteral("frmPrint_Save2SampleXLS")));
    EXPECT_EQ(readBytes(file), before);

    // One row fits.
    env.notifier.boxes.clear();
    // The same file serves again, since the failed export left it unchanged. One row lands exactly
    // on the last row, which guards against a limit that is off by one.
    grid({kGrid[0]}, 3);
    w().Save2SampleXLS(w().fgList(), file);
    EXPECT_TRUE(env.notifier.boxes.empty());
    EXPECT_EQ(sheetRows(readPart(file, QStringLiteral("xl/worksheets/sheet1.xml"))).back().second, 1048576);
}

TEST_F(ReportTemplate, BothWorkbookWritersReadBackWhatTheGridHolds) {
    // Cell text may write a character as `_xHHHH_`, so text that looks like this must be escaped
    // or `_x0041_` would be read as A. The risk also arises from joining: `_x00AB` before a
    // control character written as `_x0001_` gives `_x00AB_x0001_`, whose first seven characters
    // form an escape of their own. The same happens with `_x0041` before a carriage return. At the
    // end of a cell no underscore follows, and the text must stay as it is.
    const QStringList special = {"a\tb", "c\r\nd", QStringLiteral("e\u000Bf"), "_x0041_ and _x004A_x", QStringLiteral("\tlead"),
                                 QStringLiteral("_x00AB\u0001"), "a_x0041\r\nb", "at the end _x00AB"};
    grid({special}, 8);
    w().Save2XLS(w().fgList(), out(QStringLiteral("new.xlsx")));
    const auto fresh = readSheet(out(QStringLiteral("new.xlsx")), QStringLiteral("REPORT"));
    // Headings and one row in the new workbook; below, the filled template holds the one row
    // alone.
    ASSERT_EQ(fresh.size(), 2U);
    EXPECT_EQ(fresh[1], special);

    zipParts(out(QStringLiteral("t.xlsx")), emptySheetData().parts);
    w().Save2SampleXLS(w().fgList(), out(QStringLiteral("t.xlsx")));
    const auto appended = readSheet(out(QStringLiteral("t.xlsx")), QStringLiteral("REPORT"));
    ASSERT_EQ(appended.size(), 1U);
    EXPECT_EQ(appended[0], special);
    EXPECT_TRUE(env.notifier.boxes.empty());
}

// U+FFFE, U+FFFF and half a surrogate pair are characters no XML holds:
// written as they are, they leave a sheet no reader opens or a changed text.
TEST_F(ReportTemplate, CharactersXmlCannotHoldLeaveBothWritersSheetsWellFormed) {
    // The lone halves cover both kinds, a high one before a letter and a low one after a letter.
    // The last cell holds a complete pair, which must not be mistaken for two broken halves.
    const QStringList odd = {QStringLiteral("a\uFFFEb"), QStringLiteral("c\uFFFF"), QString(QChar(0xD800)) + u'd', u'e' + QString(QChar(0xDC00)),
                             QStringLiteral("\U0001F600")};
    grid({odd}, 5);
    w().Save2XLS(w().fgList(), out(QStringLiteral("new.xlsx")));
    zipParts(out(QStringLiteral("t.xlsx")), emptySheetData().parts);
    w().Save2SampleXLS(w().fgList(), out(QStringLiteral("t.xlsx")));
    EXPECT_TRUE(env.notifier.boxes.empty());

    // The new workbook has its headings in row 1 and the data in row 2, while the empty template
    // takes the data in row 1.
    for (const auto& [file, row] : {std::pair{out(QStringLiteral("new.xlsx")), 2}, std::pair{out(QStringLiteral("t.xlsx")), 1}}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray sheet = readPart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString error = xmlError(sheet);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const auto cells = inlineCells(sheet);
        for (int c = 0; c < odd.size(); ++c) {
            // A single letter is enough for five columns, A to E. The reference is checked for
            // presence first, because `at` throws when a cell is missing.
            const QString ref = QChar(u'A' + c) + QString::number(row);
            ASSERT_TRUE(cells.count(ref)) << ref.toStdString();
            EXPECT_EQ(cells.at(ref), odd[c]) << ref.toStdString();
        }
    }
}

TEST_F(ReportTemplate, AnOverLongCellIsCutAtTheCellLimitOutsideASurrogatePairAndLogged) {
    // The limit falls inside the pair: the cut comes before it.
    const QString pairAtLimit = QString(32766, u'a') + QStringLiteral("\U0001F600") + QString(100, u'b');
    // Without a pair at the limit the full 32,767 units are kept, so a cut that always stopped one
    // unit early would fail here.
    const QString plain = QString(40000, u'c');
    grid({{pairAtLimit, plain}}, 2);
    w().Save2XLS(w().fgList(), out(QStringLiteral("new.xlsx")));
    zipParts(out(QStringLiteral("t.xlsx")), emptySheetData().parts);
    w().Save2SampleXLS(w().fgList(), out(QStringLiteral("t.xlsx")));
    EXPECT_TRUE(env.notifier.boxes.empty());

    const auto fresh = inlineCells(readPart(out(QStringLiteral("new.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")));
    const auto appended = inlineCells(readPart(out(QStringLiteral("t.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")));
    for (const auto& [cells, row] : {std::pair{fresh, 2}, std::pair{appended, 1}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cells.at(QStringLiteral("A%1").arg(row)), pairAtLimit.left(32766));
        EXPECT_EQ(cells.at(QStringLiteral("B%1").arg(row)), plain.left(32767));
    }
    const QByteArray log = readBytes(gLogFile);
    // Every cut is logged with sheet and cell. Row 2 comes from the new workbook below its
    // headings and row 1 from the template, so the four names show that both exports log both
    // cells.
    for (const char* cell : {"REPORT!A2", "REPORT!B2", "REPORT!A1", "REPORT!B1"}) EXPECT_TRUE(log.contains(cell)) << cell;
}

}  // namespace
}  // namespace kp::test
