#pragma once
// The program's own message and question box: a title, a message, an
// optional list of records, and up to three buttons whose captions the
// caller chooses.

#include "platform/db/recordset.h"
#include "platform/ui/forminstance.h"

#include <QVariant>
#include <QWidget>

namespace kp {

class QuestionBox {
public:
    QuestionBox();
    ~QuestionBox();
    QuestionBox(const QuestionBox&) = delete;
    QuestionBox& operator=(const QuestionBox&) = delete;

    // Lays the dialog out for this call, shows it modally and returns the
    // answer: True for OK or the option button, False for Cancel, the close
    // box or a failure ("frmSure_ShowMsg"). `pvReturn` "N" (any case) shows
    // OK alone; `pRST` lists its records below the message; `pbShortSize`
    // makes the window short when the list is empty; `pvButtonOptionTitle`
    // "" hides the third button. Without a display the message goes to the
    // notifier as a box (OK, or OK and Cancel) and its answer is returned.
    bool SHOWMSG(const QVariant& pvMsg, const QString& pvTitle = {}, const QString& pvReturn = {},
                 db::Recordset* pRST = nullptr, const QString& pvButtonOKTitle = QStringLiteral("確定"),
                 const QString& pvButtonCancelTitle = QStringLiteral("取消"), bool pbShortSize = false,
                 const QString& pvButtonOptionTitle = {});

    // Fills the list: one row per field, the names in a fixed first column,
    // one column per record. Always False.
    bool PickRST(db::Recordset& pRST);
    // Appends one tab-separated line to the list.
    void AddLine(const QVariant& pvLine);
    // Empties the message and the list.
    void ClearMsgFrom();
    void SetList(int pvFixedCols, int pvFixedRows, double pvFontSize);

    // True when the option button closed the dialog; False at each call.
    bool BUTTONOPTION = false;
    QVariant fvFormSize;

    // The window while it is loaded, else nullptr. Its controls carry their
    // names: vsElastic2, ela1, elaMsg, lblCustName, elaList, fgList, elaSure,
    // cmdOption, cmdOK, cmdCancel.
    QWidget* window() const;

private:
    class Window;
    Window& load();
    void layOutButtons(Window& w, bool okOnly, bool withOption);

    ui::FormInstance<Window> win_;
    bool answer_ = false;
    bool closedByBox_ = false;
};

// The process's confirmation dialog.
QuestionBox& questionBox();

}  // namespace kp
