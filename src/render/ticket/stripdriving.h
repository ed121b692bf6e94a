#pragma once
// The item strips of one PrintKPort job, after its ticket (or at once when
// the port prints no ticket): which rows get strips, in which pass (grouped,
// long or one per row), their numbers and KSMark, reprints, red strips and
// strips per unit, and the recordset kept in step with what the strips do.

#include "platform/db/recordset.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/stripdecisions.h"

#include <QString>

namespace kp::render {

class frmTMSlip;
struct TMSlipJob;
struct TMSlipSettings;

class StripDriving {
public:
    StripDriving(frmTMSlip& window, const PrintKPortArgs& args);
    // The result of PrintKPort from here: False when the strips could not
    // be read, the printer is not the job's, or a strip did not reach it.
    bool run();

private:
    bool groupedPass();
    bool listRows(db::Recordset*& rs, db::Recordset& requeried);
    void perRowPass(db::Recordset& rs);
    void perRowStrips(db::Recordset& rs);
    void unitStrips(db::Recordset& rs, const DrivenRow& r, const QString& rno, const QString& sno, bool red);
    void singleStrip(db::Recordset& rs, const DrivenRow& r, const QString& rno, const QString& sno, bool red);
    void longPass(db::Recordset& rs);
    void longStrip(db::Recordset& rs, int counter);
    void groupStrip(db::Recordset& groups);

    // The strip number of a row: "補" + its stored mark (recorded as a
    // reprint unless `logReprint` is false), or a new number written into
    // KSMark by `rno`. Leaves the job's strip mark for the add-on rows.
    QString rowNumber(const DrivenRow& r, const QString& rno, bool logReprint);
    QString drawNumber();
    bool strip(bool red, db::Recordset& rs, const QString& sno, int split);
    void stepOverListed(db::Recordset& rs);
    void moveBackTo(db::Recordset& rs, const QString& rno);

    frmTMSlip& w_;
    const TMSlipSettings& s_;
    TMSlipJob& job_;
    const PrintKPortArgs& a_;
    RoundKeys keys_;
    DrivingSettings ds_;
    bool allPrinted_ = true;
};

}  // namespace kp::render
