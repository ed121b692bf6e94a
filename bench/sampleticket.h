#pragma once
// A 20-row kitchen ticket drawn on the print control, shared by the
// benchmarks of the print back ends.

#include "platform/printdoc/printcontrol.h"
#include "platform/spool/folderspooler.h"

#include <QDir>
#include <QTemporaryDir>

namespace kp::bench {

using namespace kp::printdoc;

// The shape of an order ticket: title line, order line, staff line, rules,
// the table head, 20 item rows with a red one, the footer and the buzzer.
inline void drawTicket(PrintControl& vsp) {
    vsp.setDocName(QStringLiteral("[出單機_K1][部門_熱炒][桌次_A01] 總單號:0012"));
    vsp.StartDoc();
    vsp.setLineSpacing(110);
    vsp.setFontName("Arial");
    vsp.setFontSize(13);
    vsp.Text(QStringLiteral("K1     熱炒出菜單-0012\r\n"));
    vsp.DrawLine(0, vsp.CurrentY(), 2800, vsp.CurrentY());
    vsp.setCurrentY(vsp.CurrentY() + 90);
    vsp.setFontSize(20);
    vsp.setFontBold(true);
    vsp.Text(QStringLiteral(" 桌: A01  4位\r\n"));
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.Paragraph(QStringLiteral("點單: 王小明      時間: 03/07  14:05"));
    vsp.DrawLine(0, vsp.CurrentY(), 3680, vsp.CurrentY());
    vsp.setFontSize(8);
    vsp.AddTable("<3000|<650", "", QStringLiteral("        品名|數量;"));
    vsp.DrawLine(0, vsp.CurrentY(), 3680, vsp.CurrentY());
    vsp.setCurrentY(vsp.CurrentY() + 50);
    vsp.setFontSize(14);
    // The receipt driver's colour switch: a primer line in a device font,
    // then back up and on in Arial.
    auto colourSwitch = [&](int colour, const QString& deviceFont, int up) {
        vsp.setTextColor(colour);
        vsp.setFontName(deviceFont);
        vsp.setFontSize(12);
        vsp.Text(QStringLiteral("          \r\n"));
        vsp.setCurrentY(vsp.CurrentY() - up);
        vsp.setFontName("Arial");
        vsp.setFontSize(14);
    };
    for (int i = 0; i < 20; ++i) {
        const bool red = i == 7;
        if (red) colourSwitch(255, kFont8cpiRed, 250);
        vsp.AddTableRows("<3000|<650", {}, {{QStringLiteral("宮保雞丁%1 -[加辣 不要花生]").arg(i), QString::number(i % 3 + 1)}});
        if (red) colourSwitch(0, kFont8cpi, 300);
    }
    vsp.DrawLine(0, vsp.CurrentY(), 3680, vsp.CurrentY());
    vsp.setCurrentY(vsp.CurrentY() + 100);
    vsp.setFontName(QStringLiteral("細明體"));
    vsp.setFontSize(12);
    vsp.Paragraph(QStringLiteral("[共40項]         人數: 4"));
    vsp.setFontName(kFontControl);
    vsp.Text("C");
    vsp.EndDoc();
}

// A print control on one folder printer "K1" (the default receipt
// profile) that keeps each document instead of printing it.
class TicketBench {
public:
    TicketBench() {
        QDir().mkpath(dir_.path() + "/K1");
        vsp_.setDevice("K1");
        vsp_.setPreview(true);  // keep the document; each back end is timed on its own
    }
    PrintControl& vsp() { return vsp_; }

private:
    QTemporaryDir dir_;
    kp::spool::FolderSpooler spooler_{dir_.path()};
    PrintControl vsp_{spooler_, PrinterProfiles(dir_.path() + "/none.ini")};
};

}  // namespace kp::bench
