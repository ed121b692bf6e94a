// The customer check's head and foot on the ticket renderer. The check
// places them from its own left offset (0), never from the renderer's TMXLT.

#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/os/clock.h"
#include "platform/text/numbers.h"
#include "render/checks/deferredboxes.h"
#include "render/ticketrenderer.h"
#include "render/printconventions.h"

namespace kp::render {
namespace {

constexpr int kCheckLeft = 0;

}  // namespace

// Draws `s` at `x` on the current line when it fits before the paper's right
// edge; otherwise on a line of its own at the check's left, directly below.
// Returns how far that moved the lines after it down.
int TicketRenderer::checkHeadRight(int x, const QString& s) {
    const int y = vsp_.CurrentY();
    const printdoc::PrintControl::DrawMark mark = vsp_.Mark();
    vsp_.setCurrentX(x);
    vsp_.Text(s);
    // Receipt paper wraps a text at its edge: a text that moved the current
    // line did not fit.
    if (vsp_.CurrentY() == y) return 0;
    vsp_.UndoTo(mark);
    vsp_.Text(QStringLiteral("\r\n"));
    const int below = vsp_.CurrentY() - y;
    vsp_.setCurrentX(kCheckLeft + 100);
    vsp_.Text(s);
    return below;
}

void TicketRenderer::Check_Head(DeferredBoxes& boxes) {
    try {
        const CheckHeadContext& h = checkHead_;
        vsp_.setLineSpacing(100);
        setIntegerSetting(vsp_, 0);
        vsp_.setTextAlign(1);
        vsp_.setFontSize(14);
        // The head's lines stand at fixed places below the top; a shop name
        // that wraps, and a text that needs a line of its own, move them down.
        const int nameTop = vsp_.CurrentY();
        vsp_.Text(CustName);
        int top = settings_.KPortTopY + (vsp_.CurrentY() - nameTop);
        vsp_.setTextAlign(6);

        vsp_.setFontSize(10);
        vsp_.setCurrentY(top + 400);
        vsp_.setCurrentX(kCheckLeft + 100);
        vsp_.Text(QStringLiteral("時間:"));
        vsp_.setCurrentY(top + 400);
        vsp_.setCurrentX(kCheckLeft + 600);
        vsp_.Text(os::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        vsp_.setCurrentY(top + 400);
        if (h.CheckHeadBillTime.isEmpty())
            top += checkHeadRight(kCheckLeft + 2500, QStringLiteral("人員:") + h.CheckHeadServID.left(5));
        else
            top += checkHeadRight(kCheckLeft + 2500, QStringLiteral("收款:") + h.CheckHeadUserID.left(5));
        vsp_.Text(QStringLiteral("\r\n"));
        vsp_.DrawLine(kCheckLeft, vsp_.CurrentY(), kCheckLeft + 3800, vsp_.CurrentY());

        vsp_.setCurrentY(top + 800);
        vsp_.setCurrentX(kCheckLeft + 100);
        QString number = QStringLiteral("帳單號:") + h.CheckHeadNo;
        if (!h.CheckHeadBillTime.isEmpty()) number += u' ' + h.CheckHeadPayText;
        vsp_.Text(number);

        // The room is the order code's table part; a code without "-" is
        // all table.
        vsp_.setFontSize(11);
        vsp_.setCurrentY(top + 1100);
        vsp_.setCurrentX(kCheckLeft + 100);
        vsp_.Text(QStringLiteral("包廂:") + h.CheckHeadOrderPID.section(u'-', 0, 0));
        QString guests = QStringLiteral(" 客數:");
        if (h.CheckHeadCustTotal != 0) guests += text::shortestDecimal(h.CheckHeadCustTotal);
        vsp_.Text(guests);
        top += checkHeadRight(kCheckLeft + 2500, QStringLiteral("頁次:") + QString::number(vsp_.PageCount()));

        vsp_.setTableBorder(6);
        vsp_.setCurrentY(top + 1400);
        vsp_.setFontBold(false);
        vsp_.setFontSize(10);
        vsp_.setLineSpacing(120);
        setIntegerSetting(vsp_, 70);
        vsp_.AddTable(QStringLiteral("<2200|^600|>900 "), QString(), QStringLiteral("  餐 飲 消 費 |數量|金 額 ;"));
        vsp_.setFontBold(false);
    } catch (...) {
        boxes.recordedError(QStringLiteral("Check_Head"), currentError());
    }
}

void TicketRenderer::Check_Tail(DeferredBoxes& boxes, int bottomY) {
    try {
        vsp_.setFontBold(false);
        vsp_.setTextAlign(0);
        vsp_.setFontSize(10);
        vsp_.setCurrentY(bottomY);
        vsp_.setCurrentX(kCheckLeft + 50);
        vsp_.Text(SlipRemark);
    } catch (...) {
        boxes.recordedError(QStringLiteral("Check_Tail"), currentError());
    }
}

}  // namespace kp::render
