/*
 * Builds a complete .xlsx from fixed XML parts held as constants and generates just the sheet's
 * rows. The size checks run first, then the empty sheet is read for its layout, and the cell texts
 * are fetched through a callback while the package is written. The part writers hold references to
 * the constants, to local variables and to the caller's rows, so all of these must stay alive
 * until writePackage returns. The target changes only at the final commit; an exception before
 * that leaves an existing file as it was.
 */
#include "foundation/windows/reportworkbook.h"

#include "foundation/sqlbind.h"
#include "foundation/workbook/xlsxcellref.h"
#include "foundation/workbook/xlsxpackage.h"
#include "foundation/workbook/xlsxsheet.h"
#include "platform/core/error.h"

#include <QIODevice>
#include <QSaveFile>

namespace kp {
namespace {

// The same path is spelled out in kContentTypes and, relative to xl/, in kWorkbookRels. A change
// here must be made in both as well, or the workbook points to a part that is not there.
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

// The default for the extension xml is plain application/xml, so the workbook, sheet and styles
// parts each need their own Override. A further part would need one too.
const QByteArray kContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";

const QByteArray kPackageRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// The rId1 here is looked up in kWorkbookRels, where it is the sheet; the rId1 of kPackageRels is
// a separate id that leads to the workbook.
const QByteArray kWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView/></bookViews><sheets><sheet name="REPORT" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const QByteArray kWorkbookRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

// Excel reserves the first two fills for "none" and "gray125", so both are present although the
// single cell format uses only fill 0.
const QByteArray kStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

// The sheet the rows are appended to, as to a template's sheet.
const QByteArray kEmptySheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

// The size checks end here too, so a grid that is too large carries the same error number as a
// file that cannot be opened.
[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
    throw Error(err::PathFileAccess, QStringLiteral("Cannot write the workbook %1 (%2)").arg(path, why));
}

// Captures the array by reference, so it must be given one that outlives the writing, such as the
// constants above; a temporary would be gone before the writer runs.
xlsx::PartWriter bytesOf(const QByteArray& bytes) {
    return [&bytes](QIODevice& entry) { xlsx::writeToEntry(entry, bytes); };
}

}  // namespace

void writeReportWorkbook(const QString& path, const std::vector<QStringList>& rows, int columns) {
    if (columns > xlsx::kMaxColumns) cannotWrite(path, QStringLiteral("%1 columns do not fit on a sheet").arg(columns));
    // The heading row takes one row of the sheet, hence >= : kMaxRows - 1 grid rows still fit,
    // kMaxRows do not. The check also keeps the cast to int below in range.
    if (rows.size() >= static_cast<std::size_t>(xlsx::kMaxRows)) cannotWrite(path, QStringLiteral("%1 rows do not fit on a sheet").arg(rows.size()));
    const xlsx::SheetLayout layout = xlsx::readSheetLayout(kEmptySheet, kSheetPart);
    xlsx::NewRows added;
    added.count = static_cast<int>(rows.size()) + 1;
    added.columns = columns;
    added.sheetName = QStringLiteral("REPORT");
    // Row 0 is the heading and grid rows are shifted by one: with three columns, r = 0 gives F0,
    // F1, F2, and r = 1 reads rows[0]. A grid row shorter than `columns` yields empty texts,
    // because value() returns an empty string past the end.
    added.cellText = [&rows](int r, int c) {
        return r == 0 ? QStringLiteral("F%1").arg(c) : SQLParam(rows[static_cast<std::size_t>(r - 1)].value(c));
    };

    QSaveFile out(path);
    // Unbuffered: the zip's last writes (its central directory) would wait
    // in the file's buffer for the commit, which loses their failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) cannotWrite(path, out.errorString());
    xlsx::writePackage(out, {{QStringLiteral("[Content_Types].xml"), bytesOf(kContentTypes)},
                             {QStringLiteral("_rels/.rels"), bytesOf(kPackageRels)},
                             {QStringLiteral("xl/workbook.xml"), bytesOf(kWorkbook)},
                             {QStringLiteral("xl/_rels/workbook.xml.rels"), bytesOf(kWorkbookRels)},
                             {QStringLiteral("xl/styles.xml"), bytesOf(kStyles)},
                             {kSheetPart, [&](QIODevice& entry) { xlsx::writeSheetWithRows(entry, kEmptySheet, layout, added); }}});
    // QSaveFile remembers a failed write and then refuses the commit, so this check also catches
    // errors from the writing above.
    if (!out.commit()) cannotWrite(path, out.errorString());
}

}  // namespace kp
