/*
 * Lays out one document from top to bottom from a fixed start position, then decides whether it
 * ends with the buzzer text and returns that decision. Font, spacing and alignment are changed on
 * the caller's control and are not put back here.
 */
#include "render/checks/tablechangenotice.h"

#include "platform/os/clock.h"
#include "platform/printdoc/printcontrol.h"
#include "platform/settings/registry.h"
#include "render/printconventions.h"

namespace kp::render {

bool printTableChangeNotice(printdoc::PrintControl& vsp, const TableChangeNoticeArgs& a) {
    const QString crlf = QStringLiteral("\r\n");
    vsp.setDevice(a.printer);
    vsp.StartDoc();
    setIntegerSetting(vsp, 50);
    vsp.setLineSpacing(110);
    vsp.setTextAlign(6);

    vsp.setCurrentX(500);
    vsp.setCurrentY(300);
    vsp.setFontSize(14);
    vsp.Text(QStringLiteral("    <換桌通知>") + crlf);
    vsp.setCurrentY(vsp.CurrentY() + 50);
    vsp.setFontBold(true);
    vsp.setFontSize(18);
    vsp.Text(u' ' + a.tblName + u'.' + crlf);
    vsp.setCurrentX(500);
    vsp.setCurrentY(vsp.CurrentY() + 100);
    vsp.Text(QStringLiteral("     轉到: ") + a.newTblName + crlf);
    vsp.setFontSize(12);
    vsp.Paragraph(a.chgNote);
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.Paragraph(u'[' + os::clock().now().toString(QStringLiteral("yyyy/MM/dd HH:mm")) + u']');

    // The printer name is compared exactly, case included.
    const bool noBell =
        settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkNoBell")) ==
            QStringLiteral("Y") ||
        a.printer == QStringLiteral("CPrinter");
    if (!noBell) {
        // The control font stays set after this, so text added between here and EndDoc would be
        // sent in it too.
        vsp.setFontName(QStringLiteral("control"));
        vsp.Text(QStringLiteral("C"));
    }
    vsp.EndDoc();
    return !noBell;
}

}  // namespace kp::render
