#pragma once
// The table-change notice: the heading, the old and the new table, the note
// and the time of printing on one document, then the buzzer unless the
// registry switch chkNoBell is "Y" or the printer is "CPrinter". The notice
// keeps its own bell rule; the renderer's shared bell flag stays as it is.

#include <QString>

namespace kp::printdoc {
class PrintControl;
}

namespace kp::render {

struct TableChangeNoticeArgs {
    QString printer;
    QString tblName;
    QString newTblName;
    QString chgNote;
};

// Prints the notice and returns whether the buzzer was drawn. Raises on any
// error, with the document left open for the caller to abandon.
bool printTableChangeNotice(printdoc::PrintControl& vsp, const TableChangeNoticeArgs& a);

}  // namespace kp::render
