/*
 * Keeps one modal window loaded between questions; each call fills it, measures it, shows it and
 * reads back a member. List rows come from AddLine before the call or from a recordset during it,
 * and SHOWMSG sizes the message around what the list then holds. The buttons set answer_ and hide
 * the window, and SHOWMSG reads answer_ once the modal run returns. The close box sets
 * closedByBox_ instead, which forces a false answer and unloads the window. After OK or Cancel the
 * list keeps its rows, so a caller that wants an empty one calls ClearMsgFrom first.
 */
#include "foundation/windows/questionbox.h"

#include "foundation/texthelpers.h"
#include "foundation/textlog.h"
#include "foundation/windows/windowplace.h"
#include "platform/core/notifier.h"
#include "platform/os/clock.h"
#include "platform/ui/appearance.h"
#include "platform/ui/display.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace kp {
namespace {

// Laid-out sizes, in twips.
constexpr int kClientWidth = 6195;
constexpr int kClientHeight = 5400;
constexpr int kButtonBarHeight = 795;
constexpr int kListHeight = 1590;
constexpr int kListBottomMargin = 40;
constexpr int kShortHeight = 4200;
constexpr int kFullHeight = 5910;

// Returns the pointer in its own type, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setFont(ui::fontOf(QStringLiteral("新細明體"), 14.25, true));
    return b;
}

}  // namespace

// The form itself: it owns the controls and their geometry but decides no answer. load() connects
// the buttons and onCloseBox to the QuestionBox members.
class QuestionBox::Window final : public QWidget {
public:
    Window()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName(QStringLiteral("frmSure"));
        ui::setClientSize(this, kClientWidth, kClientHeight);
        // The operator cannot resize the window; its height changes only through SHOWMSG, once per
        // call.
        setFixedSize(size());

        vsElastic2 = named(new QFrame(this), QStringLiteral("vsElastic2"));
        ela1 = named(new QFrame(vsElastic2), QStringLiteral("ela1"));
        ela1->setFrameStyle(QFrame::Panel | QFrame::Raised);
        ui::setTwipsGeometry(ela1, 60, 60, 6060, 4485);
        lblCustName = named(new QLabel(QStringLiteral("CustName"), ela1), QStringLiteral("lblCustName"));
        lblCustName->setFont(ui::fontOf(QStringLiteral("Arial"), 14.25));
        ui::setColor(lblCustName, QPalette::WindowText, QColor(128, 255, 255));
        ui::setTwipsGeometry(lblCustName, 105, 240, 2415, 615);
        elaMsg = named(new ui::StatusPanel(ela1), QStringLiteral("elaMsg"));  // lies over the label
        elaMsg->setFont(ui::fontOf(QStringLiteral("Times New Roman"), 15.75, true));
        elaMsg->setCaptionAlignment(Qt::AlignCenter);
        elaMsg->setWordWrap(true);
        ui::setTwipsGeometry(elaMsg, 75, 75, 5910, 4335);

        elaList = named(new QFrame(vsElastic2), QStringLiteral("elaList"));
        elaList->setFrameStyle(QFrame::Panel | QFrame::Raised);
        elaList->hide();
        fgList = named(new ui::FlexGrid(elaList), QStringLiteral("fgList"));
        fgList->setFont(ui::fontOf(QStringLiteral("新細明體"), 12));
        ui::setTwipsGeometry(fgList, 75, 90, 5835, 1410);

        elaSure = named(new QFrame(this), QStringLiteral("elaSure"));
        elaSure->setFrameStyle(QFrame::Panel | QFrame::Raised);
        cmdOption = button(QStringLiteral("cmdOption"), QStringLiteral("選項"), elaSure);
        ui::setTwipsGeometry(cmdOption, 90, 105, 960, 615);
        cmdOption->hide();
        cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("確定"), elaSure);
        ui::setTwipsGeometry(cmdOK, 2190, 90, 1440, 615);
        cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("取消"), elaSure);
        ui::setTwipsGeometry(cmdCancel, 4140, 90, 1380, 615);
        arrange();

        winId();  // a loaded form has its window, so its frame can be measured
    }

    // The button bar keeps the bottom; the list area keeps the bottom of the
    // upper panel, which takes the rest of the window, so it lies right
    // below a message area made short enough for it.
    void arrange() {
        // Both panels are placed from the current client height. At 5400 twips the bar takes 795
        // and the upper panel 4605, so the list starts at 4605 - 40 - 1590 = 2975.
        const int bar = ui::toPixelsY(kButtonBarHeight);
        elaSure->setGeometry(0, height() - bar, width(), bar);
        vsElastic2->setGeometry(0, 0, width(), height() - bar);
        const int listTop = vsElastic2->height() - ui::toPixelsY(kListBottomMargin + kListHeight);
        elaList->setGeometry(ui::toPixelsX(75), listTop, ui::toPixelsX(6015), ui::toPixelsY(kListHeight));
    }

    void setMessageHeight(int twips) {
        ela1->resize(ela1->width(), ui::toPixelsY(twips));
        // The 150 twips are the label's 75 above and 75 below inside ela1, as in the constructor,
        // where 4485 gives 4335. The floor of 0 keeps a very small height from turning negative.
        elaMsg->resize(elaMsg->width(), std::max(0, ela1->height() - ui::toPixelsY(150)));
    }

    // Qt's parent-child ownership deletes these with the window, so the pointers are valid exactly
    // as long as it is loaded.
    QFrame* vsElastic2;
    QFrame* ela1;
    QLabel* lblCustName;
    ui::StatusPanel* elaMsg;
    QFrame* elaList;
    ui::FlexGrid* fgList;
    QFrame* elaSure;
    QPushButton* cmdOption;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::function<void()> onCloseBox;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        arrange();
    }
    void closeEvent(QCloseEvent* e) override {
        // Only a flag is set here. The window is still handling its own event, so SHOWMSG unloads
        // it after the modal run has returned.
        e->accept();
        if (onCloseBox) onCloseBox();
    }
    // Form_Activate: let pending events run once.
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // Qt sends this event on losing activation as well as on gaining it; isActiveWindow keeps
        // the gain alone.
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) os::clock().doEvents();
    }
};

QuestionBox::QuestionBox() = default;

QuestionBox::~QuestionBox() = default;

QWidget* QuestionBox::window() const { return win_.get(); }

QuestionBox::Window& QuestionBox::load() {
    // Everything below runs once per loaded window. After the close box has unloaded it, the next
    // call builds a new one with an empty list.
    if (win_) return *win_;
    Window& w = win_.create();
    // The window is the context object of each connection, so the captured reference cannot be
    // used after the window is gone.
    QObject::connect(w.cmdOK, &QPushButton::clicked, &w, [this, &w] {
        answer_ = true;
        w.hide();
    });
    QObject::connect(w.cmdCancel, &QPushButton::clicked, &w, [this, &w] {
        answer_ = false;
        w.hide();
    });
    QObject::connect(w.cmdOption, &QPushButton::clicked, &w, [this, &w] {
        answer_ = true;
        BUTTONOPTION = true;
        w.hide();
    });
    w.onCloseBox = [this] { closedByBox_ = true; };
    // A failure here is reported, and the window is still returned for use.
    try {  // Form_Load
        w.elaMsg->setCaption(QString());
        w.fgList->setRows(0);
        w.fgList->setCols(0);
        fvFormSize = QString();
        w.elaList->hide();
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmSure_Form_Load"));
    }
    return w;
}

bool QuestionBox::SHOWMSG(const QVariant& pvMsg, const QString& pvTitle, const QString& pvReturn, db::Recordset* pRST,
                          const QString& pvButtonOKTitle, const QString& pvButtonCancelTitle, bool pbShortSize,
                          const QString& pvButtonOptionTitle) {
    try {
        const bool okOnly = pvReturn.toUpper() == QStringLiteral("N");
        if (!ui::displayAvailable()) {
            // Nobody could press a button: like every message box, the text
            // goes to the notifier, which answers with the default button.
            BUTTONOPTION = false;
            // No window is loaded on this path, and neither the list nor the option button takes
            // part; only the message, the title and the OK or Cancel choice reach the notifier.
            answer_ = MsgBox(variantText(pvMsg), okOnly ? mb::OKOnly : mb::OKCancel, pvTitle) == mb::OK;
            return answer_;
        }
        Window& w = load();
        os::clock().doEvents();
        const QString message = variantText(pvMsg);
        w.elaMsg->setCaption(message);
        // Without a recordset the list keeps what AddLine or an earlier call put there, and those
        // rows are shown with this message.
        if (pRST) PickRST(*pRST);
        // A one-column list counts as no list: PickRST leaves one column and no rows when the
        // recordset has no records.
        const bool listShown = !(w.fgList->Rows() == 0 || w.fgList->Cols() == 1);
        w.elaList->setVisible(listShown);
        // The window takes its height first, so the message area is measured
        // in the panel it will be shown in.
        ui::setFormHeight(&w, pbShortSize && w.fgList->Rows() == 0 ? kShortHeight : kFullHeight);
        // Qt holds back the resize event of a hidden window until it is shown, so the panels must
        // be arranged by hand before vsElastic2 is measured below.
        w.arrange();
        if (message.trimmed().isEmpty()) {
            w.ela1->hide();
        } else {
            const int panel = ui::twipsGeometry(w.vsElastic2).height;
            // The 100 twips are 60 above the message panel and 40 below the list. With an upper
            // panel of 4605 and a list, the height is 4605 - 100 - 1590 = 2915, so the message
            // ends at 60 + 2915 = 2975, just where arrange() starts the list.
            w.setMessageHeight(panel - 100 - (listShown ? kListHeight : 0));
            w.ela1->show();
        }
        w.cmdOK->setText(pvButtonOKTitle);
        w.cmdCancel->setText(pvButtonCancelTitle);
        const bool withOption = !pvButtonOptionTitle.isEmpty();
        if (withOption) w.cmdOption->setText(pvButtonOptionTitle);
        w.cmdOption->setVisible(withOption);
        // Cleared before showing, because only the option button sets it; a true left by the
        // previous question would otherwise be read as this one's result.
        BUTTONOPTION = false;
        w.setWindowTitle(pvTitle);
        layOutButtons(w, okOnly, withOption);
        CenterForm(&w);
        // Reset for each call, or a close box used earlier would turn this answer into false.
        closedByBox_ = false;
        ui::runModal(&w);
        if (closedByBox_) {
            // The close box answers No, whatever an earlier call answered.
            answer_ = false;
            BUTTONOPTION = false;
            win_.unload();
        }
        return answer_;
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmSure_ShowMsg"));
        return false;
    }
}

// Spreads the buttons over the bar, in twips, after captions and visibility are set. The widths
// are read from the controls, so a changed button size needs no change here.
void QuestionBox::layOutButtons(Window& w, bool okOnly, bool withOption) {
    const double bar = ui::twipsGeometry(w.elaSure).width;
    const double ok = ui::twipsGeometry(w.cmdOK).width;
    const double cancel = ui::twipsGeometry(w.cmdCancel).width;
    const double option = ui::twipsGeometry(w.cmdOption).width;
    auto place = [](QWidget* b, double left) { b->move(ui::toPixelsX(left), b->y()); };
    if (okOnly) {
        w.cmdCancel->hide();
        // With a bar of 6195 and an OK button of 1440, the left edge is (6195 - 1440) / 2 =
        // 2377.5.
        place(w.cmdOK, (bar - ok) / 2);
        return;
    }
    w.cmdCancel->show();
    if (!withOption) {
        // Three equal gaps: (6195 - 1440 - 1380) / 3 = 1125 puts OK at 1125 and Cancel at 2 * 1125
        // + 1440 = 3690, which leaves 1125 at the right.
        const double gap = std::floor(bar - ok - cancel) / 3;
        place(w.cmdOK, gap);
        place(w.cmdCancel, 2 * gap + ok);
        return;
    }
    // The option button stays 10 from the left edge, and the rest is shared by three gaps: 2405 /
    // 3 is about 801.7, so OK starts near 1771.7 and Cancel near 4013.3.
    const double gap = std::floor(bar - ok - cancel - option - 10) / 3;
    place(w.cmdOption, 10);
    place(w.cmdOK, 10 + gap + option);
    place(w.cmdCancel, 10 + 2 * gap + option + ok);
}

// Turns the records on their side: two records of three fields give three rows and three columns,
// the first column being the names. Reading starts at the recordset's current record and leaves it
// at the end.
bool QuestionBox::PickRST(db::Recordset& pRST) {
    try {
        ui::FlexGrid& g = *load().fgList;
        g.setCols(1);
        g.setRows(0);
        // Leaves one column and no rows, which SHOWMSG treats as no list.
        if (pRST.eof()) return false;
        for (int i = 0; i < pRST.fieldCount(); ++i) g.addRow({pRST.fieldName(i)});
        g.setFixedCols(1);
        for (; !pRST.eof(); pRST.moveNext()) {
            const int col = g.Cols();
            g.setCols(col + 1);
            for (int i = 0; i < pRST.fieldCount(); ++i) g.setTextMatrix(i, col, pRST.field(i).text());
        }
        g.AutoSize(0, g.Cols() - 1);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmSure_PickRST"));
    }
    return false;
}

void QuestionBox::AddLine(const QVariant& pvLine) {
    ui::FlexGrid& g = *load().fgList;
    const QString line = variantText(pvLine);
    // Each step has its own handler, so one that fails is reported and the following ones still
    // run.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
            ShowErrMsg(QStringLiteral("frmSure_AddLine"));
        }
    };
    // The column count follows the latest line: "a<TAB>b<TAB>c" gives 3, and an empty line gives
    // 1, because split returns one empty part.
    step([&] { g.setCols(static_cast<int>(line.split(u'\t').size())); });
    step([&] { g.AddItem(line); });
    step([&] { g.AutoSize(0, g.Cols() - 1); });
}

void QuestionBox::ClearMsgFrom() {
    try {
        Window& w = load();
        w.elaMsg->setCaption(QString());
        w.fgList->setRows(0);
        w.fgList->setCols(0);
        w.fgList->setFixedCols(0);
        w.fgList->setFixedRows(0);
        w.fgList->setFontSize(12);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmSure_ClearFrom"));
    }
}

// Applies to the list as it stands. PickRST later sets the fixed columns to 1 when it has records,
// and ClearMsgFrom puts both counts back to 0 and the font to 12.
void QuestionBox::SetList(int pvFixedCols, int pvFixedRows, double pvFontSize) {
    try {
        Window& w = load();
        w.fgList->setFixedCols(pvFixedCols);
        w.fgList->setFixedRows(pvFixedRows);
        w.fgList->setFontSize(pvFontSize);
    } catch (...) {
        ShowErrMsg(QStringLiteral("frmSure_SetList"));
    }
}

QuestionBox& questionBox() {
    // Never destroyed: its window must not outlive the application object.
    static QuestionBox* instance = new QuestionBox;
    return *instance;
}

}  // namespace kp
