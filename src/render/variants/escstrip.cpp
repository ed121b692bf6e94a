/*
 * Prints one row as a raw ESC/POS job. print() opens the document on the renderer's shared print
 * control, send() writes the commands and text into it, and print() then submits or kills it. The
 * strip takes its title from the renderer's job, so the ticket's title must be set before a strip
 * is printed.
 */
#include "render/variants/escstrip.h"

#include "foundation/esctext.h"
#include "foundation/globals.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "platform/text/rawsafe.h"
#include "render/ticketrenderer.h"
#include "render/printstep.h"
#include "render/variants/esccommands.h"
#include "render/variants/esclines.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("ESCKPortItem");
const QString kY = QStringLiteral("Y");

QString stripDocName(const QString& printer, const QString& kpName, const QString& orderPID, const QString& sno) {
    return QStringLiteral("[出單機_") + text::rawSafe(printer) + QStringLiteral("][部門_") + text::rawSafe(kpName) +
           QStringLiteral("][桌次_") + text::rawSafe(orderPID) + QStringLiteral("] 菜條號: ") + text::rawSafe(sno);
}

}  // namespace

EscStrip::EscStrip(TicketRenderer& renderer, QString printSNo, QString kpName)
    : w_(renderer), printSNo_(std::move(printSNo)), kpName_(std::move(kpName)) {}

bool EscStrip::print(const StripRow& row, bool dishReturned) {
    printdoc::PrintControl& vsp = w_.vsp();
    // A preview would keep the job from the printer.
    printStep(kProc, [&] { vsp.setPreview(false); });
    const bool started = printStep(kProc, [&] {
        // The title is set before StartDoc so that the job opens under it; the printer name comes
        // from the control, so it is the device selected at this moment.
        vsp.setDocName(stripDocName(vsp.Device(), kpName_, row.OrderPID, printSNo_));
        vsp.StartDoc();
    });
    if (!started) {
        vsp.KillDoc();
        return false;
    }
    os::clock().doEvents();
    send(row, dishReturned);
    const bool submitted = printStep(kProc, [&] { vsp.EndDoc(); });
    if (!submitted) vsp.KillDoc();
    // The control is shared with other jobs, so the strip's title is taken off again whether or
    // not the submit worked.
    vsp.setDocName(os::programName());
    return submitted;
}

void EscStrip::send(const StripRow& row, bool dishReturned) {
    printdoc::PrintControl& vsp = w_.vsp();
    const TicketSettings& s = w_.settings();
    // ESC @ resets the printer's modes, so it has to come before the alignment, size and spacing
    // below, which it would undo.
    esc::command(vsp, esc::kInit);
    os::clock().doEvents();
    esc::command(vsp, esc::kAlignLeft);
    // ESC ! sizes the single-byte characters and FS ! the Chinese ones, so a size change sends
    // both; with one alone, a mixed line would print in two sizes.
    esc::command(vsp, esc::kWideTall);
    esc::command(vsp, esc::kKanjiWideTall);
    EscTextLF(vsp, QStringLiteral("     [") + text::rawSafe(row.OrderPID) + u']');
    esc::command(vsp, esc::kNormal);
    esc::command(vsp, esc::kKanjiNormal);
    EscTextLF(vsp, QString());
    esc::command(vsp, esc::kSpacing70);
    // The first five characters drop the seconds: "12:34:56" prints as "12:34".
    EscTextLF(vsp, QStringLiteral(" 點單時間:") + text::rawSafe(row.OrderTime).left(5) + QString(10, u' ') +
                       QStringLiteral("印單時間:") + os::clock().now().toString(QStringLiteral("HH:mm:ss")));
    EscTextLF(vsp, QStringLiteral(" 出菜單號:") + text::rawSafe(w_.job().KPortTitle));
    EscTextLF(vsp, esc::rule());
    esc::command(vsp, esc::kWideTall);
    esc::command(vsp, esc::kKanjiWideTall);
    // Splits the item text over at most two lines: 26 characters without a surrogate pair at the
    // cut give 20 and 6, and a text of 20 or fewer leaves the second line out.
    const EscStripLines item = escStripLines(escStripItemLine(row, dishReturned));
    EscTextLF(vsp, item.first);
    if (!item.second.isEmpty()) EscTextLF(vsp, item.second);
    const QString remark = text::rawSafe(row.Remark);
    if (!remark.isEmpty()) EscTextLF(vsp, QStringLiteral(" <") + remark + u'>');
    esc::command(vsp, esc::kNormal);
    esc::command(vsp, esc::kKanjiNormal);
    EscTextLF(vsp, esc::rule());
    EscTextLF(vsp, QStringLiteral("  <") + text::rawSafe(gOPDate) + u'>');
    if (s.KPAddTblName == kY) {
        EscTextLF(vsp, QStringLiteral("   桌: ") + text::rawSafe(row.TblName));
        os::clock().doEvents();
    }
    esc::command(vsp, esc::kFeedLine);
    // The cut goes last, after the line feed, so that no text of this strip lands on the next
    // piece of paper.
    if (s.KPESC_CUT == kY) esc::command(vsp, esc::kCut);
}

}  // namespace kp::render
