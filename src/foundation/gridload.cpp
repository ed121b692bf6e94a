/*
 * Fills grids from SQL text or an open recordset, and shows a short notice in a status panel. Both
 * LoadFG forms end in loadGrid, which runs the query and appends one row of cell texts per record;
 * FGLoadRST works on a recordset its caller opened and also sets up the headings. They treat dates
 * differently: loadGrid formats them through displayText, FGLoadRST takes the plain field texts
 * from recordTexts.
 */
#include "foundation/gridload.h"

#include "foundation/dbconnect.h"
#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"

namespace kp {
namespace {

constexpr int adDate = 7;  // the classic date type class; date-time columns report 135

// The cell text of one field for LoadFG: business dates in the configured
// pattern, the record-keeping time stamps in full. PostgreSQL reports column
// names in lower case, so the two names are compared ignoring case.
QString displayText(const db::Field& f) {
    const int type = f.type();
    const QString name = f.name();
    const bool stamp = name.compare(QStringLiteral("FileDate"), Qt::CaseInsensitive) == 0 ||
                       name.compare(QStringLiteral("UpdDate"), Qt::CaseInsensitive) == 0;
    // In a date-time column (135), a field named OrderDate goes through DBDateDisp while one named
    // upddate keeps its full text; a DBDate column is formatted whatever its name.
    if (type == db::adType::DBDate || ((type == adDate || type == db::adType::DBTimeStamp) && !stamp))
        return DBDateDisp(f.value());
    return f.text();
}

QStringList displayTexts(const db::Recordset& rs) {
    QStringList cells;
    cells.reserve(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) cells << displayText(rs.field(i));
    return cells;
}

// A null `cn` means the connection from requireCN(), fetched inside the try so that a failure
// there is reported like a failed query.
bool loadGrid(db::Connection* cn, const QString& sql, ui::FlexGrid& fg, bool keepRows) {
    bool result = false;
    db::Recordset rs;
    try {
        rs = (cn ? *cn : requireCN()).query(sql);
        fg.setRedraw(false);
        // Reached only once the query has succeeded, so a failing query leaves the old rows in
        // place, while one that finds nothing still empties the grid.
        if (!keepRows) fg.setRows(fg.FixedRows());
        if (!rs.eof()) {
            fg.setCols(rs.fieldCount());
            for (; !rs.eof(); rs.moveNext()) fg.addRow(displayTexts(rs));
            result = true;
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("LoadFG\r\npvSQL:") + sql);
        result = false;
    }
    // Runs after success and failure alike, in its own try so that an error here neither escapes
    // nor changes the result already decided.
    try {
        rs.close();
        fg.setRedraw(true);
        if (fg.Rows() > 1) fg.setRow(1);
    } catch (...) {
    }
    return result;
}

}  // namespace

bool LoadFG(const QString& pvSQL, ui::FlexGrid& pFG, bool pvKeepRows) {
    return loadGrid(nullptr, pvSQL, pFG, pvKeepRows);
}

bool LoadFG(db::Connection& cn, const QString& pvSQL, ui::FlexGrid& pFG, bool pvKeepRows) {
    return loadGrid(&cn, pvSQL, pFG, pvKeepRows);
}

bool FGLoadRST(ui::FlexGrid& pFG, db::Recordset& pRST, int* pvRecCount) {
    bool result = false;
    try {
        if (pRST.isOpen() && !pRST.eof()) {
            pFG.setRedraw(false);
            pFG.setRows(1);
            pFG.setCols(pRST.fieldCount());
            for (int i = 0; i < pRST.fieldCount(); ++i) {
                pFG.setColDataType(i, pRST.fieldType(i));
                pFG.setColFormat(i, QString());
                pFG.setTextMatrix(0, i, pRST.fieldName(i));
            }
            int count = 0;
            for (; !pRST.eof(); pRST.moveNext(), ++count) pFG.addRow(recordTexts(pRST));
            // Written only after the loop has ended, so a failure halfway leaves the caller's
            // variable as it was.
            if (pvRecCount) *pvRecCount = count;
            result = true;
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("FGLoadRST"));
        result = false;
    }
    pFG.setRedraw(true);
    return result;
}

QStringList recordTexts(const db::Recordset& rs) {
    QStringList cells;
    cells.reserve(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.field(i).text();
    return cells;
}

void DispElaMsg(ui::StatusPanel& pEla, const QVariant& pvMsg, int pvBeeps) {
    try {
        pEla.setCaption(variantText(pvMsg));
        pEla.setFloodPercent(100);
        os::clock().doEvents();
        for (int i = 0; i < pvBeeps; ++i) notifier().beep();
        // The wait keeps the full bar on screen; without it the bar would be emptied at once.
        DelaySec(0.2f);
        pEla.setFloodPercent(0);
    } catch (...) {
        ShowErrMsg(QStringLiteral("DispElaMsg"));
    }
}

}  // namespace kp
