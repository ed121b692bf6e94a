/*
 * Reads a print control's device names and lets the operator choose one from a pick list dialog.
 */
#include "foundation/printerpick.h"

#include "foundation/windows/picklistdialog.h"
#include "platform/printdoc/printcontrol.h"

namespace kp {

QStringList vspDevices(printdoc::PrintControl& vsp) {
    QStringList names;
    const int n = vsp.NDevices();
    for (int i = 0; i < n; ++i) names << vsp.Devices(i);
    return names;
}

bool pickPrinter(PickListDialog& pick, const QStringList& printers, QString& picked) {
    pick.load();
    ui::FlexGrid& list = pick.fgCode();
    list.setRows(1);  // back to the heading row
    // The tab splits the text into two cells, so the first printer's row holds 0 and its name.
    for (int i = 0; i < printers.size(); ++i) list.AddItem(QString::number(i) + u'\t' + printers.at(i));
    // Cancelling leaves `picked` untouched.
    if (!pick.PickList(QString(), QStringLiteral("印表機名稱"))) return false;
    picked = pick.PickDscp;
    return true;
}

}  // namespace kp
