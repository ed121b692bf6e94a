/*
 * Lets the operator choose a code and its description from a two-column grid in a modal window.
 * PickList shows rows already in the grid, PickRST loads a recordset and ShowPick runs a query;
 * all three end in waitForPick. They share cancelled_, which each sets before waiting and only
 * pickCurrent clears. The window is created on demand and merely hidden by a pick, so the chosen
 * row can still be read; the close box gets it unloaded.
 */
#include "foundation/windows/picklistdialog.h"

#include "foundation/dbconnect.h"
#include "foundation/gridload.h"
#include "foundation/textlog.h"
#include "foundation/windows/windowplace.h"
#include "platform/os/clock.h"
#include "platform/ui/appearance.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include <functional>

namespace kp {
class PickListDialog::Window final : public QWidget {
public:
    Window()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName(QStringLiteral("frmPickF2"));
        setFont(ui::fontOf(QStringLiteral("新細明體"), 12));
        ui::setClientSize(this, 4725, 6450);

        fgCode = new ui::FlexGrid(this);
        fgCode->setObjectName(QStringLiteral("fgCode"));
        ui::setTwipsGeometry(fgCode, 0, 30, 4695, 5775);

        cmdCancel = new QPushButton(QStringLiteral("取消"), this);
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        cmdCancel->setFont(ui::fontOf(QStringLiteral("細明體"), 12));
        cmdCancel->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
        ui::setColor(cmdCancel, QPalette::Button, QColor(192, 192, 192));
        ui::setTwipsGeometry(cmdCancel, 3630, 5820, 1020, 600);

        winId();  // a loaded form has its window, so its frame can be measured
    }

    ui::FlexGrid* fgCode;
    QPushButton* cmdCancel;
    // Tells the owner that the window was closed, not just hidden as by a pick, Cancel or Escape.
    std::function<void()> onCloseBox;

protected:
    // hide() raises no close event, so picks and Cancel do not come through here. The callback
    // only sets a flag; the window must not be destroyed inside its own event handler.
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        if (onCloseBox) onCloseBox();
    }
};

PickListDialog::PickListDialog() = default;

PickListDialog::~PickListDialog() = default;

// Unlike loaded(), this does not create the window.
QWidget* PickListDialog::window() const { return win_.get(); }

// Creates and wires the window on first use, and again after the close box had it unloaded; a new
// window starts without the earlier rows. The connections use the window as context and end with
// it, but their handlers capture this object, which must outlive the window.
PickListDialog::Window& PickListDialog::loaded() {
    if (win_) return *win_;
    Window& w = win_.create();
    // Hiding without touching cancelled_ is what makes this a cancel.
    QObject::connect(w.cmdCancel, &QPushButton::clicked, &w, [&w] { w.hide(); });
    QObject::connect(w.fgCode, &ui::FlexGrid::Click, &w, [this] { pickCurrent(QStringLiteral("fgCode_Click")); });
    QObject::connect(w.fgCode, &ui::FlexGrid::KeyDown, &w, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            pickCurrent(QStringLiteral("fgCode_KeyDown"));
    });
    ui::installKeyPreview(&w, [&w](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape) return false;
        w.hide();  // cancelled stays set
        return true;
    });
    w.onCloseBox = [this] { closedByBox_ = true; };
    try {  // Form_Load
        w.setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
        // Column 1 must exist before its heading is written.
        if (w.fgCode->Cols() < 2) w.fgCode->setCols(2);
        w.fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
        w.fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
    } catch (...) {
        // A failure here is reported, but the window is still returned and used.
        ShowErrMsg(QStringLiteral("載入代碼輸入輔助視窗"));
    }
    return w;
}

void PickListDialog::load() { loaded(); }

// The reference holds only until the window is unloaded; fetch it again after a wait instead of
// keeping it.
ui::FlexGrid& PickListDialog::fgCode() { return *loaded().fgCode; }

// A click, Enter or Space picks the current row when it is a data row; on
// the heading or with no current row nothing is picked.
void PickListDialog::pickCurrent(const QString& errorName) {
    try {
        // Row 0 is the heading, so data rows start at 1.
        if (!win_ || win_->fgCode->Row() < 1) return;
        // Cleared before hiding, so the answer is in place by the time the modal wait ends.
        cancelled_ = false;
        win_->hide();
    } catch (...) {
        ShowErrMsg(errorName);
    }
}

// An absent heading leaves the grid's present text, which may come from an earlier call because
// the window is reused.
void PickListDialog::setHeadings(const std::optional<QString>& head1, const std::optional<QString>& head2) {
    ui::FlexGrid& g = *loaded().fgCode;
    if (head1) g.setTextMatrix(0, 0, *head1);
    if (head2) g.setTextMatrix(0, 1, *head2);
}

// The caller must set cancelled_ to true beforehand. Unloading waits until runModal has returned,
// when the window is no longer in use. A true result means a row was picked and hidden, not
// closed, so win_ still holds the grid.
bool PickListDialog::waitForPick() {
    closedByBox_ = false;
    ui::runModal(&loaded());
    if (closedByBox_) win_.unload();
    return !cancelled_;
}

bool PickListDialog::takePick() {
    if (!waitForPick()) return false;
    const ui::FlexGrid& g = *win_->fgCode;
    PickCode = g.TextMatrix(g.Row(), 0);
    PickDscp = g.TextMatrix(g.Row(), 1);
    return true;
}

// The caller fills the grid through fgCode() beforehand. Both results are cleared first, so a
// cancel leaves them empty.
bool PickListDialog::PickList(const std::optional<QString>& pvColHead1, const std::optional<QString>& pvColHead2) {
    try {
        PickCode.clear();
        PickDscp.clear();
        Window& w = loaded();
        FormBottomRight(&w);
        cancelled_ = true;
        w.fgCode->AutoSize(0, 1);
        setHeadings(pvColHead1, pvColHead2);
        return takePick();
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmPickF2_PickList"));
        return false;
    }
}

bool PickListDialog::PickRST(db::Recordset& pRST, const std::optional<QString>& pvColHead1,
                             const std::optional<QString>& pvColHead2) {
    try {
        PickCode.clear();
        Window& w = loaded();
        FormBottomRight(&w);
        cancelled_ = true;
        FGLoadRST(*w.fgCode, pRST);
        // The defaults go in first, so headings from an earlier call do not show where the caller
        // gives none.
        setHeadings(QStringLiteral("代碼"), QStringLiteral("說明"));
        setHeadings(pvColHead1, pvColHead2);
        // Sized after the headings are set, so their final texts are in place.
        w.fgCode->AutoSize(0, 1);
        os::clock().doEvents();
        return takePick();
    } catch (...) {
        ShowErrMsg(QStringLiteral("PickRST"));
        return false;
    }
}

// Writes the pick into the "text" property of the two objects, either of which may be null, and
// leaves PickCode and PickDscp alone.
bool PickListDialog::ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2, const std::optional<QString>& pvLabel1,
                              const std::optional<QString>& pvLabel2) {
    try {
        cancelled_ = true;
        Window& w = loaded();
        // The result is not checked: a query without records still opens the window, with just the
        // heading row and nothing to pick.
        FGLoad_NoRedraw(*w.fgCode, pvSQL);
        w.fgCode->AutoSize(0, 1);
        setHeadings(pvLabel1, pvLabel2);
        if (!waitForPick()) return false;
        const ui::FlexGrid& g = *win_->fgCode;
        if (ptxt1) ptxt1->setProperty("text", g.TextMatrix(g.Row(), 0));
        if (ptxt2) ptxt2->setProperty("text", g.TextMatrix(g.Row(), 1));
        return true;
    } catch (...) {
        ShowErrMsg(QStringLiteral("ShowPick"));
        return false;
    }
}

// Replaces the grid's rows below the heading with the query's records, over `cn` or, when that is
// null, the connection from requireCN(). True needs at least one record; an empty result clears
// the rows and gives false.
bool PickListDialog::FGLoad_NoRedraw(ui::FlexGrid& pFG, const QString& pvSQL, int* pvRecCount, db::Connection* cn) {
    bool result = false;
    db::Recordset rs;
    try {
        rs = (cn ? *cn : requireCN()).query(pvSQL);
        // Runs after the query, so a query that throws leaves the old rows in place.
        pFG.setRows(1);
        if (!rs.eof()) {
            // Painting is off while rows are added, so the grid need not repaint for each one.
            pFG.setRedraw(false);
            for (; !rs.eof(); rs.moveNext()) pFG.addRow(recordTexts(rs));
            // The count includes the heading row: 3 records give 4. It is left untouched when
            // there are no records.
            if (pvRecCount) *pvRecCount = pFG.Rows();
            pFG.setRedraw(true);
            result = true;
        }
    } catch (...) {
        ShowErrMsg(QStringLiteral("FGLoad_NoRedraw\r\npvSQL:") + pvSQL);
        // The failure may have come in mid-loop with painting off; without this the grid would
        // stay frozen.
        pFG.setRedraw(true);
        result = false;
    }
    rs.close();
    return result;
}

// All callers share this one instance, so PickCode and PickDscp must be read before the next pick.
PickListDialog& pickListDialog() {
    // Never destroyed: its window must not outlive the application object.
    static PickListDialog* instance = new PickListDialog;
    return *instance;
}

}  // namespace kp
