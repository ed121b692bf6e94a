#pragma once
// The title line every ticket opens with: the printer and the ticket's
// title, red on its own when the red-header switch or the department asks
// for it, else black with a rule under it, the whole ticket red for a red
// area or a red take-out order. The tickets differ only in sizes, the gap
// and where the rule ends.

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

struct TicketJob;
struct TicketSettings;

struct TitleLineStyle {
    QString gap;  // between the printer's name and the title
    double redSize = 13;
    double plainSize = 13;
    int ruleEnd = 2800;  // twips
};

// Draws it at the current point; failing steps are recorded under `proc`.
void drawTitleLine(printdoc::PrintControl& vsp, const QString& printer, const TicketJob& job,
                   const TicketSettings& settings, const TitleLineStyle& style, const QString& proc);

}  // namespace kp::render
