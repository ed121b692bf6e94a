// The ticket's footer: minimum length, closing rule, total and guests, the
// buzzer, the end of the document and its job log line.

#include "render/ticketrenderer.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticket/orderticket.h"
#include "render/ticket/tickettexts.h"

namespace kp::render {
namespace {

const QString kProc = QStringLiteral("PrintKPort");

}  // namespace

bool OrderTicket::footer() {
    printStep(kProc, [&] {
        if (vsp_.CurrentY() < s_.KPListMinLen) vsp_.setCurrentY(static_cast<int>(s_.KPListMinLen));
    });
    printStep(kProc, [&] {
        ruleLine(vsp_, s_.KPortLineWidth);
        vsp_.setCurrentY(vsp_.CurrentY() + 100);
    });
    printStep(kProc, [&] {
        vsp_.setLineSpacing(120);
        setIntegerSetting(vsp_, 100);
        vsp_.setFontName(QStringLiteral("細明體"));
        vsp_.setFontSize(12);
        vsp_.setTextAlign(6);
    });
    printStep(kProc, [&] { vsp_.Paragraph(footerLine(job_.KPortQtyTotal, job_.header.CustTotal)); });
    printStep(kProc, [&] { ringBell(vsp_, job_.KPortBellDone); });
    const bool ended = printStep(kProc, [&] {
        vsp_.setTextColor(0);
        vsp_.EndDoc();
    });
    printStep(kProc, [&] { jobLogLine(vsp_, s_.LogMode, a_.pvPrinter); });
    return ended;
}

}  // namespace kp::render
