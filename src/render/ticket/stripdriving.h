#pragma once
// The item strips of one PrintKPort job, after its ticket (or at once when
// the port prints no ticket): which rows get strips, in which pass (grouped,
// long or one per row), their numbers and KSMark, reprints, red strips and
// strips per unit, and the recordset kept in step with what the strips do.
//
// A number is drawn before its strip (it is printed on it) but stored in
// KSMark, for the item and the add-on rows the strip carries, only once the
// strip has reached the printer: no row ever carries a number that was not
// printed.

#include "platform/db/recordset.h"
#include "render/roundresume.h"
#include "render/ticket/groupedplan.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/stripdecisions.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::render {

class TicketRenderer;
struct TicketJob;
struct TicketSettings;

class StripDriving {
public:
    StripDriving(TicketRenderer& renderer, const PrintKPortArgs& args);
    // The result of PrintKPort from here: False when the strips could not
    // be read, the printer is not the job's, a strip did not reach it, or
    // the job was abandoned.
    bool run();

private:
    // A strip's number: `mark` is what KSMark receives ("" on a reprint),
    // `printed` what the strip shows.
    struct Number {
        QString mark;
        QString printed;
    };
    // What a row's strips carried: accepted when every one reached the
    // printer; the add-on rows folded into them.
    struct Printed {
        bool accepted = true;
        int foldedRows = 0;
        std::vector<qint64> foldedRNos;
    };

    bool groupedPass();
    bool listRows(db::Recordset*& rs, db::Recordset& requeried);
    void perRowPass(db::Recordset& rs);
    void perRowStrips(db::Recordset& rs);
    Printed unitStrips(db::Recordset& rs, int at, const DrivenRow& r, const QString& sno, bool red);
    Printed singleStrip(db::Recordset& rs, int at, const DrivenRow& r, const QString& sno, bool red);
    void longPass(db::Recordset& rs);
    void longStrip(db::Recordset& rs, int counter);
    // The grouped pass (groupedpass.cpp): each row of the grouped query, a
    // group or a row that prints alone with the add-on rows it takes.
    void groupedStrip(db::Recordset& groups, db::Recordset& list, const GroupedPlan& plan);
    void groupStrip(db::Recordset& groups, const GroupedPlan& plan);
    void aloneStrip(db::Recordset& list, const AloneRows& rows);
    bool skippedInGroupedPass(const DrivenRow& r) const;
    // The grouped pass's number: the plain number, or a reprint.
    std::optional<Number> groupedNumber(const DrivenRow& r, const QString& rno);

    // "補" + the stored mark (recorded as a reprint unless `logReprint` is
    // false), or a new number; nullopt when the job has to stop.
    std::optional<Number> rowNumber(const DrivenRow& r, const QString& rno, bool logReprint);
    std::optional<QString> drawNumber();
    // The activity-log row of a reprinted strip: order, item and RNo.
    void reprintRecord(const QString& itemName, const QString& rno);
    // True (the job abandoned) once the round is cut: a stop request is
    // overdue. Asked between two rows, never between the units of one.
    bool cut();
    // The row's strip is on paper: the round continues where it stopped.
    bool onPaper(const DrivenRow& r) const;
    // Stores a strip's number; one the database did not take because it went
    // away is kept for after the reconnect.
    void storeNumber(const UnstoredNumber& n);
    // One strip; the job's folded rows are those of this strip afterwards.
    bool strip(bool red, db::Recordset& rs, const QString& sno, int split);
    // A strip that did not reach the printer: not all printed, and the job
    // abandoned when the print server went away.
    void noteFailure(bool ok);
    Printed printedBy(bool accepted) const;
    // The item (by its RNo text) and the add-on rows its strips carried get
    // `mark`, once the strips reached the printer.
    void markPrinted(const QString& mark, const QString& itemRNo, const std::vector<qint64>& addOns);
    // The same for strips the print server's outage cut: the rows take the
    // number only if the server says it holds the strip.
    void markCut(const QString& mark, const QString& itemRNo, const std::vector<qint64>& addOns);
    // `n`, kept for a strip the outage cut.
    void keepCut(const UnstoredNumber& n);
    // The rows `mark` goes to: the item's and its add-ons'.
    std::optional<UnstoredNumber> stripNumber(const QString& mark, const QString& itemRNo,
                                              const std::vector<qint64>& addOns) const;
    // Goes on after the item at `at` and the add-on rows its strips folded.
    void stepOver(db::Recordset& rs, int at, int folded);
    void moveTo(db::Recordset& rs, int at);

    TicketRenderer& w_;
    const TicketSettings& s_;
    TicketJob& job_;
    const PrintKPortArgs& a_;
    RoundKeys keys_;
    DrivingSettings ds_;
    // The service prints, by itself, a round no ticket mark marks yet: a row
    // whose strip number is stored is on paper.
    bool continuing_ = false;
    bool allPrinted_ = true;
    // The job stopped before its end (an overdue stop, the database or the
    // print server went away): it returns False and prints nothing more.
    bool abandoned_ = false;
};

}  // namespace kp::render
