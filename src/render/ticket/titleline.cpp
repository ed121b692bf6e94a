/*
 * Draws the ticket's opening line in one of two ways: red by itself with a switch back to black
 * right after it, or in the colour then in force with a rule below. The work is split into
 * printStep calls whose order matters, because colour, font and vertical position carry over on
 * the shared print control from one step to the next.
 */
#include "render/ticket/titleline.h"

#include "platform/printdoc/printcontrol.h"
#include "platform/settings/registry.h"
#include "render/printconventions.h"
#include "render/printstep.h"
#include "render/ticketjob.h"
#include "render/ticketsettings.h"

namespace kp::render {

void drawTitleLine(printdoc::PrintControl& vsp, const QString& printer, const TicketJob& job,
                   const TicketSettings& s, const TitleLineStyle& style, const QString& proc) {
    const QString arial = QStringLiteral("Arial");
    const QString y = QStringLiteral("Y");
    const QString line = printer + style.gap + job.KPortTitle + QStringLiteral("\r\n");
    // Stays false when reading the setting fails, so the choice then rests on job.deptRemark
    // alone.
    bool redOption = false;
    printStep(proc, [&] {
        redOption = settings::GetSetting(QStringLiteral("DO3"), QStringLiteral("KP"), QStringLiteral("chkPrintKPortRED")) == y;
    });
    if (redOption || job.deptRemark == QStringLiteral("RED")) {
        // Only the title line is red, without a rule; the printer is switched back at once.
        printStep(proc, [&] { colorSwitch(vsp, redSwitch(8, 250)); });
        printStep(proc, [&] {
            vsp.setFontName(arial);
            vsp.setFontSize(style.redSize);
            vsp.Text(line);
        });
        // Arial is chosen again so that later text does not depend on the font the switch leaves
        // behind.
        printStep(proc, [&] {
            colorSwitch(vsp, blackSwitch(8, 300));
            vsp.setFontName(arial);
        });
        return;
    }
    // A red area, or a red take-out order: the whole ticket stays red.
    if (job.areaRemark == QStringLiteral("RED") || (s.KPTakeOutRED == y && job.takeOut))
        printStep(proc, [&] { redMarker(vsp, 8); });
    printStep(proc, [&] {
        vsp.setFontName(arial);
        vsp.setFontSize(style.plainSize);
        vsp.setFontBold(false);
        vsp.Text(line);
    });
    // Moves 90 twips, a sixteenth of an inch, below the rule so that the next line does not start
    // on it.
    printStep(proc, [&] {
        vsp.DrawLine(0, vsp.CurrentY(), style.ruleEnd, vsp.CurrentY());
        vsp.setCurrentY(vsp.CurrentY() + 90);
    });
}

}  // namespace kp::render
