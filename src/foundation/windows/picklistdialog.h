#pragma once
// The pick list: a small modal window in which the operator picks one row
// of a code-and-description list.

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/forminstance.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace kp {

class PickListDialog {
public:
    PickListDialog();
    ~PickListDialog();
    PickListDialog(const PickListDialog&) = delete;
    PickListDialog& operator=(const PickListDialog&) = delete;

    // Loads the window when it is not loaded (captions and headings).
    void load();
    // The list: row 0 the headings "代碼" and "說明", data rows from row 1.
    // Callers cut it back to its heading row, append "code<TAB>description"
    // rows and call PickList.
    ui::FlexGrid& fgCode();

    // Shows the rows the caller put into the list, at the bottom right of the
    // screen, modally. True when a data row was picked: PickCode and PickDscp
    // then hold its two cells. False when cancelled (Esc, "取消", the close
    // box) or after a failure ("frmPickF2_PickList"). A heading left out
    // keeps its text.
    bool PickList(const std::optional<QString>& pvColHead1 = std::nullopt,
                  const std::optional<QString>& pvColHead2 = std::nullopt);
    // As PickList, with the list filled from the recordset (FGLoadRST).
    bool PickRST(db::Recordset& pRST, const std::optional<QString>& pvColHead1 = std::nullopt,
                 const std::optional<QString>& pvColHead2 = std::nullopt);
    // Fills the list from `pvSQL` on gCN, shows it where it stands, and on a
    // pick writes the code into the "text" property of `ptxt1` and the
    // description into that of `ptxt2` when given.
    bool ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2 = nullptr,
                  const std::optional<QString>& pvLabel1 = std::nullopt,
                  const std::optional<QString>& pvLabel2 = std::nullopt);
    // Cuts `pFG` back to its heading row and appends one row per record of
    // `pvSQL` (on `cn`, gCN when null), as many cells as the grid has
    // columns. True when at least one record was loaded; `pvRecCount` then
    // receives the row count (records + 1).
    bool FGLoad_NoRedraw(ui::FlexGrid& pFG, const QString& pvSQL, int* pvRecCount = nullptr,
                         db::Connection* cn = nullptr);

    QString PickCode;
    QString PickDscp;

    // The window while it is loaded, else nullptr (controls: fgCode, cmdCancel).
    QWidget* window() const;

private:
    class Window;
    Window& loaded();
    // Shows the window modally; true when a data row was picked.
    bool waitForPick();
    // waitForPick, then PickCode and PickDscp from the picked row.
    bool takePick();
    void pickCurrent(const QString& errorName);
    void setHeadings(const std::optional<QString>& head1, const std::optional<QString>& head2);

    ui::FormInstance<Window> win_;
    bool cancelled_ = true;
    bool closedByBox_ = false;
};

// The process's pick list.
PickListDialog& pickListDialog();

}  // namespace kp
