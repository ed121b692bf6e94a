#pragma once
// The grid loaders and the status-panel notice the windows share.

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/statuspanel.h"

#include <QString>
#include <QVariant>

namespace kp {

// Runs `pvSQL` on gCN and appends one grid row per record below the fixed
// rows (emptying the data rows first unless `pvKeepRows`); the column count
// becomes the field count when there is a record. Dates go through
// DBDateDisp by type class, except date-times named FileDate or UpdDate,
// which keep their date and time. True when at least one record was loaded.
// A failure is reported as "LoadFG" with the SQL text; rows already loaded
// stay. Drawing is on again afterwards, and row 1 is current when the grid
// has data rows.
bool LoadFG(const QString& pvSQL, ui::FlexGrid& pFG, bool pvKeepRows = false);
bool LoadFG(db::Connection& cn, const QString& pvSQL, ui::FlexGrid& pFG, bool pvKeepRows = false);

// Fills the grid from an open recordset positioned where loading starts:
// row 0 gets the field names, each column its field's type class and an
// empty format, then one row per record to the end. `pvRecCount` receives
// the count when something was loaded. False for a closed or empty
// recordset; a failure is reported as "FGLoadRST".
bool FGLoadRST(ui::FlexGrid& pFG, db::Recordset& pRST, int* pvRecCount = nullptr);

// The current record's values as texts, field 0 first (NULL gives "").
QStringList recordTexts(const db::Recordset& rs);

// Shows `pvMsg` in the panel with a full flood bar, pumps events once so it
// is painted, beeps `pvBeeps` times, waits 0.2 seconds and empties the bar;
// the caption stays. A failure is reported as "DispElaMsg".
void DispElaMsg(ui::StatusPanel& pEla, const QVariant& pvMsg, int pvBeeps = 2);

}  // namespace kp
