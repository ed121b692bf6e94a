#pragma once
// Writing a ticket mark into the order round's rows, which keeps the round
// from being printed again, also after a restart.

#include "render/roundresume.h"
#include "render/rowsread.h"
#include "service/orderround.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kp::db {
class Connection;
}

namespace kp::service {

// Sets KPMark to `mark` on the open rows of the round (OrderPID, OrderTime,
// KPort). When the print queried its rows, exactly the rows it read are
// marked, with the rows no ticket ever prints (no item name, or one
// beginning with "^"): a row that committed while the ticket printed stays
// unmarked and is queued by a later poll. A print that never queried marks
// the whole round. Returns the number of rows changed; throws on a database
// error.
// With `onlyUnmarked` (a mark written by the next start from what a stop
// saved) only rows whose KPMark is still empty take it.
qint64 writeKPMark(db::Connection& cn, const QueueGroup& round, const QString& mark, const render::RowsRead& rows,
                   bool onlyUnmarked = false);

// The marks of a label port's round, shared by the dispatcher and the
// reprint. The ticket (when the port prints one) comes first:
struct LabelPortTicket {
    bool called = false;   // the port prints a ticket on its remark printer
    bool printed = false;  // the ticket call returned True
    qint64 slipNo = 0;     // its KPortSlipNo
    qint64 maxRNo = 0;     // its KPortMaxRNo: 0 when it printed nothing
};
// The mark the label run receives: "" without a ticket and after a ticket
// that printed nothing (a skipped take-out order, an empty round), "9999"
// after a failed ticket, else the ticket's number.
QString labelRunMark(const LabelPortTicket& ticket);
// The group's mark after the label run: "9999" when it failed; its number
// when it printed under one; after a run numbered 0 (it printed nothing, or
// its number could not be drawn) the mark it received, "0000" when that was
// "", so a failed ticket's "9999" is never lost.
QString labelGroupMark(const QString& passed, bool labelsPrinted, qint64 runNo);

// Writes the marks of printed rounds. A mark the database refused is kept
// and written again before anything else prints, so a printed round is never
// left unmarked (and printed again under a new number) while the service
// runs. Strip and label numbers whose paper is out but which the database
// did not take are kept the same way, and written before the marks.
class MarkWriter {
public:
    // A round's mark not yet written.
    struct PendingMark {
        QueueGroup round;
        QString mark;
        render::RowsRead rows;
        bool restored = false;  // saved by a stop: only still-empty rows take it
    };
    // A round's strip or label numbers on paper, not yet stored.
    struct PendingNumbers {
        QueueGroup round;
        std::vector<render::UnstoredNumber> numbers;
        bool restored = false;  // saved by a stop: only still-empty rows take them
    };

    explicit MarkWriter(db::Connection& cn) : cn_(cn) {}

    // The rows changed; nullopt when the statement failed: the error is
    // recorded under `proc` and the mark kept for `retry`.
    std::optional<qint64> write(const QueueGroup& round, const QString& mark, const render::RowsRead& rows,
                                const QString& proc);
    // Writes the kept marks again, oldest first, stopping at the first that
    // still fails (recorded under `proc`). True when none is left.
    bool retry(const QString& proc);
    bool pending() const { return !unwritten_.empty() || !numbers_.empty(); }
    // Keeps strip or label numbers of `round` that are on paper but not
    // stored, for `retry`.
    void keepNumbers(const QueueGroup& round, std::vector<render::UnstoredNumber> numbers);
    // What is still unwritten, named for the text log; "" when nothing is.
    QString unwrittenText() const;

    // What a stop saves, and what the next start hands back (written as
    // `retry` writes, into still-empty rows only; one the database refuses
    // on a live connection is given up with a text-log line).
    const std::vector<PendingMark>& pendingMarks() const { return unwritten_; }
    const std::vector<PendingNumbers>& pendingNumbers() const { return numbers_; }
    void restore(std::vector<PendingMark> marks, std::vector<PendingNumbers> numbers);

private:
    bool retryNumbers(const QString& proc);
    bool givenUp(bool restored, const QueueGroup& round, const QString& what) const;
    db::Connection& cn_;
    std::vector<PendingNumbers> numbers_;
    std::vector<PendingMark> unwritten_;
};

}  // namespace kp::service
