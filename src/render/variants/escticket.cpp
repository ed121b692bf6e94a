/*
 * Prints one round of an order as raw ESC/POS: a ticket listing its rows, then a strip for each
 * base row. The stages run in a fixed order because each needs what the earlier ones left in the
 * shared job: rows, department, number and title, then paper. The base rows are queried once and
 * kept both as a recordset, for the stored mark and an unsorted body, and in base_, for the
 * strips. Paper that went out is reported to the renderer, and paper it lists as printed before
 * this call is skipped.
 */
#include "render/variants/escticket.h"

#include "foundation/dbconnect.h"
#include "foundation/esctext.h"
#include "foundation/globals.h"
#include "foundation/params.h"
#include "foundation/textlog.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/papernumber.h"
#include "render/printserver.h"
#include "render/printstep.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/takeout.h"
#include "render/ticket/tickettitle.h"
#include "render/variants/escbodyquery.h"
#include "render/variants/esccommands.h"
#include "render/variants/esclines.h"
#include "render/variants/printerchoice.h"

#include <algorithm>

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("ESCKPort");
const QString kY = QStringLiteral("Y");

}  // namespace

EscTicket::EscTicket(TicketRenderer& renderer, EscTicketArgs args)
    : w_(renderer), vsp_(renderer.vsp()), s_(renderer.settings()), job_(renderer.job()), a_(std::move(args)) {}

bool EscTicket::print() {
    // Cleared first, so that a call which stops before numbering does not leave an earlier
    // ticket's number behind.
    w_.setKPortSlipNo(0);
    if (!selectPrinter()) return false;
    const Outcome o = readRound();
    // Done means there is nothing to print, which counts as success: a withheld take-out order or
    // a round without rows. Refused is a failure.
    if (o != Outcome::Print) return o == Outcome::Done;
    if (!department() || !numberAndTitle()) return false;
    // A ticket on paper before this call is not sent again: its strips are.
    if (a_.pvPrintList == kY && !w_.resume().ticketOnPaper) {
        if (!ticket()) return false;
        // Noted before the strips start, so that a failure among them does not bring the ticket
        // out a second time.
        w_.setTicketOnPaper();
    }
    return strips();
}

bool EscTicket::selectPrinter() {
    if (!selectVariantPrinter(w_, a_.pvPrinter, kProc)) return false;
    os::clock().doEvents();
    return true;
}

EscTicket::Outcome EscTicket::readRound() {
    std::optional<OrderHeader> header;
    // A failed step and an order that is not found both leave `header` empty; the check on the
    // connection below tells them apart for the log.
    printStep(kProc, [&] {
        reader_.emplace(requireCN(), gSQLLen);
        header = reader_->header(a_.pvOrderPID);
    });
    if (!header) {
        // A lost connection is an outage, not a missing order.
        if (!connectionLost()) WriteLog(QStringLiteral("無法讀取點單主檔:") + a_.pvOrderPID);
        return Outcome::Refused;
    }
    job_.header = *header;
    job_.takeOut = isTakeOutOrder(*header, a_.pvOrderPID);
    // Decided from the header alone, so a withheld take-out order ends here without its rows being
    // read.
    if (s_.KPNoTakeOut == kY && job_.takeOut) return Outcome::Done;
    return readBaseRows();
}

EscTicket::Outcome EscTicket::readBaseRows() {
    // A round that cannot be read is not an empty round: it fails, so the
    // caller marks it for a reprint instead of losing it.
    const bool read = printStep(kProc, [&] {
        job_.items = reader_->query(itemRowsQuery({a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort}));
        // The row numbers, the recordset and base_ all come from this one query, so they describe
        // the same set of rows.
        w_.setKPortRNos(readRNos(job_.items));
        const int n = job_.items.recordCount();
        for (int i = 0; i < n && !job_.items.eof(); ++i, job_.items.moveNext()) base_.push_back(readStripRow(job_.items));
        // The loop has run the cursor to the end; the stored mark and the unsorted ticket body are
        // read from this recordset next.
        job_.items.moveFirst();
    });
    if (!read) return Outcome::Refused;
    if (base_.empty()) return Outcome::Done;
    return Outcome::Print;
}

bool EscTicket::department() {
    // front() needs at least one row, which holds because readBaseRows() ends an empty round as
    // Done before this is called.
    job_.deptCode = base_.front().RefKPType;
    printStep(kProc, [&] { job_.storedMark = text::rawSafe(storedMark(job_.items)); });
    bool named = true;
    printStep(kProc, [&] {
        QString name;
        named = getCodeDscp(QStringLiteral("KPTYPE"), job_.deptCode, name);
        // A code without a description prints as itself, provided the connection is still up when
        // the result is decided below.
        job_.deptName = named ? name : job_.deptCode;
    });
    job_.deptName = text::rawSafe(job_.deptName);
    // A name lost with the database is an outage: the round waits rather
    // than go out under the department's code.
    return named || !connectionLost();
}

// Settles the number in one of three ways: a stored mark makes the ticket a reprint under that
// mark, a number already on paper is used again, and otherwise a new one is drawn. The title
// follows from the same choice.
bool EscTicket::numberAndTitle() {
    const RoundResume& resume = w_.resume();
    // The mark on the rows wins; the resume state's copyOf fills in only when they carry none.
    if (job_.storedMark.isEmpty()) job_.storedMark = text::rawSafe(resume.copyOf);
    const bool onPaper = resume.ticketOnPaper.has_value();
    qint64 no = resume.ticketOnPaper.value_or(0);
    // Drawing uses up a number of the port's series, so reprints and resumed rounds stay out of
    // here. If the draw fails the call ends before anything is printed.
    if (job_.storedMark.isEmpty() && !onPaper) {
        const NumberSeries series = EscPortSlipSeries(a_.pvKPort, gOPDateYMD);
        const std::optional<qint64> drawn = drawPortNumber(series.NoCode, series.NoBy, a_.pvKPort);
        if (!drawn) return false;
        no = *drawn;
    }
    printStep(kProc, [&] {
        if (!job_.storedMark.isEmpty()) {
            job_.KPortTitle = reprintTitle(job_.deptName, job_.deptCode, job_.storedMark, HideTimeMark);
            // The slip number is taken from the mark itself, so that the document name ticket()
            // builds from it agrees with the reprint title.
            w_.setKPortSlipNo(text::wholeNumber(text::toNumber(job_.storedMark)));
            return;
        }
        w_.setKPortSlipNo(no);
        job_.KPortTitle =
            firstPrintTitle(job_.deptName, no, job_.header.FileDate, job_.header.UpdDate, HideTimeMark);
    });
    return true;
}

// Sends the ticket as one raw job: it collects the rows, opens the document, writes it and submits
// it. A document that cannot be opened or submitted is killed, and the false result keeps print()
// from noting the ticket as printed and from going on to the strips.
bool EscTicket::ticket() {
    // Every row is read before the job starts: a query that fails sends
    // nothing at all.
    const std::optional<std::vector<ItemRow>> rows = bodyRows();
    if (!rows) return false;
    // A preview would keep the job from the printer.
    printStep(kProc, [&] { vsp_.setPreview(false); });
    const bool started = printStep(kProc, [&] {
        vsp_.setDocName(ticketDocName(text::rawSafe(a_.pvPrinter), job_.deptName, text::rawSafe(job_.header.OrderPID),
                                      w_.KPortSlipNo()));
        vsp_.StartDoc();
    });
    if (!started) {
        vsp_.KillDoc();
        return false;
    }
    os::clock().doEvents();
    sendTicket(*rows);
    const bool submitted = printStep(kProc, [&] { vsp_.EndDoc(); });
    if (!submitted) vsp_.KillDoc();
    // Restores the program's name on the shared control after a submit that worked or failed
    // alike.
    vsp_.setDocName(os::programName());
    return submitted;
}

// nullopt means that the rows could not be read; an empty vector is a valid answer and prints a
// ticket without body lines.
std::optional<std::vector<ItemRow>> EscTicket::bodyRows() {
    std::optional<std::vector<ItemRow>> rows;
    printStep(kProc, [&] {
        const std::optional<BoundQuery> q =
            escBodyQuery(s_.KPSortByType, {a_.pvOrderPID, a_.pvOrderTime, a_.pvKPort});
        if (!q) {
            // No query belongs to this sort mode, so the base rows already in memory are listed as
            // they stand.
            rows = readItemRows(job_.items);
            return;
        }
        db::Recordset sorted = reader_->query(*q);
        rows = readItemRows(sorted);
    });
    return rows;
}

void EscTicket::sendTicket(const std::vector<ItemRow>& rows) {
    sendHeading();
    // The heading ends in normal size with a spacing of 20, so the spacing and both character
    // sizes are set anew for the rows.
    esc::command(vsp_, esc::kSpacing80);
    esc::command(vsp_, esc::kWide);
    esc::command(vsp_, esc::kKanjiWide);
    for (const ItemRow& r : rows) {
        EscTextLF(vsp_, escRowLine(r));
        const QString remark = escRemarkLine(r);
        if (!remark.isEmpty()) EscTextLF(vsp_, remark);
    }
    // Counts rows, not printed lines: three rows of which two have remarks take five lines and
    // still show 3.
    sendFooter(static_cast<int>(rows.size()));
}

void EscTicket::sendHeading() {
    // The reset comes before every other setting, as it would wipe out those sent earlier.
    esc::command(vsp_, esc::kInit);
    os::clock().doEvents();
    esc::command(vsp_, esc::kAlignLeft);
    esc::command(vsp_, esc::kWide);
    esc::command(vsp_, esc::kKanjiWide);
    esc::command(vsp_, esc::kSpacing70);
    EscTextLF(vsp_, QStringLiteral(" <<") + job_.KPortTitle + QStringLiteral(">>"));
    esc::command(vsp_, esc::kWideTall);
    esc::command(vsp_, esc::kKanjiWideTall);
    // With the setting off the guest text is empty, and the table line prints without it.
    const QString guests = s_.chkPrintKPortCust == kY ? text::rawSafe(job_.header.CustTotal) + QStringLiteral("位")
                                                       : QString();
    EscTextLF(vsp_, QStringLiteral("桌次: [") + text::rawSafe(a_.pvOrderPID) + QStringLiteral("]  ") + guests);
    esc::command(vsp_, esc::kNormal);
    esc::command(vsp_, esc::kKanjiNormal);
    esc::command(vsp_, esc::kSpacing70);
    EscTextLF(vsp_, QStringLiteral(" "));
    EscTextLF(vsp_, QStringLiteral("點單人員: ") + text::rawSafe(job_.header.ServID));
    EscTextLF(vsp_, QStringLiteral("點單時間: ") + text::rawSafe(a_.pvOrderTime).left(5) + QStringLiteral("     印單:") +
                        os::clock().now().toString(QStringLiteral("HH:mm")));
    esc::command(vsp_, esc::kSpacing20);
    EscTextLF(vsp_, QStringLiteral("               品名 x數量 "));
    EscTextLF(vsp_, esc::rule());
}

void EscTicket::sendFooter(int rowCount) {
    esc::command(vsp_, esc::kNormal);
    esc::command(vsp_, esc::kKanjiNormal);
    EscTextLF(vsp_, esc::rule());
    esc::command(vsp_, esc::kSpacing20);
    // Sent without a line feed, so that the date below continues on the same line; the spacing of
    // 70 set in between applies to the feed that ends it.
    EscText(vsp_, QStringLiteral("  <本次點單共") + QString::number(rowCount) + QStringLiteral("項>"));
    esc::command(vsp_, esc::kSpacing70);
    EscTextLF(vsp_, QStringLiteral("  <") + text::rawSafe(gOPDate) + u'>');
    esc::command(vsp_, esc::kFeedLine);
    if (s_.KPESC_CUT == kY) esc::command(vsp_, esc::kCut);
}

// Prints the strips in base row order. Where none are wanted it returns true, so that the ticket's
// success stands as the result of the call.
bool EscTicket::strips() {
    if (a_.pvPrintItem != kY) return true;
    if (s_.TakeOutNoSlip == kY && job_.takeOut) return true;
    // The strips print from the rows read above, never from a second query:
    // a row committed in between would lie above the mark bound.
    bool all = true;
    // An add-on row's dish is the last row before it that is no add-on.
    bool dishReturned = false;
    const std::vector<qint64>& before = w_.resume().escStripsOnPaper;
    for (const StripRow& row : base_) {
        // Runs before the skip below, so a dish already on paper still sets the flag for its
        // add-ons: after a dish of -1 its add-ons get true, until a dish of 2 sets it back to
        // false.
        if (!isAddOnType(row.ItemType)) dishReturned = row.Qty < 0;
        // On paper before an outage or a stop cut the round.
        if (row.RNo && std::find(before.begin(), before.end(), *row.RNo) != before.end()) continue;
        const bool sent =
            w_.ESCKPortItem(row, dishReturned, job_.KPortTitle, 0, job_.header.CustTotal, job_.deptName);
        // Noted strip by strip, so a round cut after the second strip resumes with the third. A
        // row without an RNo cannot be noted, nor skipped later.
        if (sent && row.RNo) w_.setEscStripOnPaper(*row.RNo);
        // With the print server gone the round waits for it: no strip after.
        if (!sent && printServerAway()) {
            // Notes the row whose strip failed as the server went away; the rows after it are
            // neither sent nor noted.
            if (row.RNo) w_.setEscStripCut(*row.RNo);
            return false;
        }
        // A strip that fails while the server is up does not hold back the rest, but the call
        // still ends as false.
        all = sent && all;
    }
    return all;
}

}  // namespace kp::render
