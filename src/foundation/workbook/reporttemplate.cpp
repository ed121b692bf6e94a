/*
 * Finds the sheet REPORT by following the package's relationships, works out the first free row
 * and writes a copy of the package with the rows added there. Reading and size checks finish
 * before the target is opened, so an unusable template or too large a grid leaves the target
 * alone. Only the sheet and workbook parts are written anew; copyTo is given replacements for
 * these two. Their writers refer to local variables and to the caller's rows, which must live
 * until copyTo returns.
 */
#include "foundation/workbook/reporttemplate.h"

#include "foundation/sqlbind.h"
#include "foundation/workbook/xlsxcellref.h"
#include "foundation/workbook/xlsxerror.h"
#include "foundation/workbook/xlsxnamespaces.h"
#include "foundation/workbook/xlsxpackage.h"
#include "foundation/workbook/xlsxrelations.h"
#include "foundation/workbook/xlsxsheet.h"
#include "foundation/workbook/xlsxworkbookpart.h"
#include "foundation/workbook/xlsxxmlscan.h"

#include <QSaveFile>

#include <algorithm>

namespace kp {
namespace {

const QString kSheet = QStringLiteral("REPORT");

struct ReportSheet {
    QString workbookPart;
    QString sheetPart;
};

[[noreturn]] void noReportSheet(const QString& path) {
    throw xlsx::UnreadableWorkbook(QStringLiteral("%1 has no worksheet %2").arg(path, kSheet));
}

// Goes from the package's relationships to the workbook part, from the sheet name to its
// relationship id, and from that id to the sheet part, since a template may name its parts freely.
// A link missing on the way ends in the same error.
ReportSheet findReportSheet(xlsx::Package& package, const QString& path) {
    const auto document = xlsx::findByType(xlsx::readRelationships(package.read(QStringLiteral("_rels/.rels")), QString()), xlsx::kOfficeDocumentType);
    if (!document || document->part.isEmpty()) noReportSheet(path);
    const QString workbook = document->part;
    const auto id = xlsx::sheetRelationshipId(package.read(workbook), workbook, kSheet);
    if (!id) noReportSheet(path);
    const auto sheet = xlsx::findById(xlsx::readRelationships(package.read(xlsx::relationshipsPartOf(workbook)), workbook), *id);
    // The type test refuses a chart sheet that happens to be named REPORT, as it has no rows to
    // append to.
    if (!sheet || sheet->type != xlsx::kWorksheetType || sheet->part.isEmpty() || !package.contains(sheet->part)) noReportSheet(path);
    return {workbook, sheet->part};
}

// The last row of the sheet's tables (0 without tables).
int lastTableRow(xlsx::Package& package, const QString& sheetPart, const QStringList& tableIds) {
    // A sheet without tables may have no relationships part at all, so this returns before reading
    // it.
    if (tableIds.isEmpty()) return 0;
    const auto rels = xlsx::readRelationships(package.read(xlsx::relationshipsPartOf(sheetPart)), sheetPart);
    int last = 0;
    for (const QString& id : tableIds) {
        const auto table = xlsx::findById(rels, id);
        // A table that cannot be resolved is skipped and does not fail the report; it then has no
        // say in where the rows begin.
        if (!table || table->type != xlsx::kTableType || table->part.isEmpty()) continue;
        xlsx::XmlScan scan(package.read(table->part), table->part);
        while (scan.next())
            if (scan.reader().isStartElement()) break;
        if (!scan.isStart(xlsx::kMainNs, u"table")) continue;
        // A ref of "A3:D10" gives row 10. The largest over the tables is kept, since they may
        // stand side by side.
        if (const auto range = xlsx::parseRange(scan.attribute(u"ref"))) last = std::max(last, range->lastRow);
    }
    return last;
}

[[noreturn]] void tooLarge(const QString& what) {
    throw Error(err::SubscriptOutOfRange, QStringLiteral("The report does not fit on the sheet %1: %2").arg(kSheet, what));
}

}  // namespace

void appendReportToTemplate(const QString& templatePath, const QString& target, const std::vector<QStringList>& rows, int columns) {
    xlsx::Package package(templatePath);
    const ReportSheet report = findReportSheet(package, templatePath);
    const QByteArray sheetXml = package.read(report.sheetPart);
    const xlsx::SheetLayout layout = xlsx::readSheetLayout(sheetXml, report.sheetPart);
    const QByteArray workbookXml = xlsx::withFullCalcOnLoad(package.read(report.workbookPart), report.workbookPart);

    xlsx::NewRows added;
    // With cells used down to row 12, a merged range down to 14 and a table ending at 10, the
    // report starts at row 15.
    added.firstRow = std::max({layout.lastRow, layout.lastMergedRow, lastTableRow(package, report.sheetPart, layout.tablePartIds)}) + 1;
    // The clamp keeps a huge grid within int, yet at kMaxRows + 1 it still fails the check below,
    // even when starting at row 1.
    added.count = static_cast<int>(std::min<std::size_t>(rows.size(), xlsx::kMaxRows + 1));
    added.columns = columns;
    added.sheetName = kSheet;
    added.cellText = [&rows](int r, int c) { return SQLParam(rows[static_cast<std::size_t>(r)].value(c)); };
    if (columns > xlsx::kMaxColumns) tooLarge(QStringLiteral("%1 columns").arg(columns));
    // The first row counts itself, hence the - 1: ten rows from row 15 end at row 24. The sum is
    // taken in 64 bits so that it cannot overflow.
    if (static_cast<qint64>(added.firstRow) + added.count - 1 > xlsx::kMaxRows)
        tooLarge(QStringLiteral("%1 rows after row %2").arg(rows.size()).arg(added.firstRow - 1));

    QSaveFile out(target);
    // Unbuffered: the zip's last writes (its central directory) would wait
    // in the file's buffer for the commit, which loses their failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw Error(err::PathFileAccess, QStringLiteral("Cannot write %1 (%2)").arg(target, out.errorString()));
    std::map<QString, xlsx::PartWriter> replaced;
    // Part names in such a package are compared without regard to case, so the keys are
    // lower-cased.
    replaced[report.sheetPart.toLower()] = [&](QIODevice& entry) { xlsx::writeSheetWithRows(entry, sheetXml, layout, added); };
    replaced[report.workbookPart.toLower()] = [&](QIODevice& entry) { xlsx::writeToEntry(entry, workbookXml); };
    package.copyTo(out, replaced);
    // The target is replaced only here, which is what lets the template itself be the target:
    // copyTo reads the old file while the new one grows beside it.
    if (!out.commit()) throw Error(err::PathFileAccess, QStringLiteral("Cannot write %1 (%2)").arg(target, out.errorString()));
}

}  // namespace kp
