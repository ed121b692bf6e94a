#pragma once
// The label job of a label port: one label per item, or per unit of an
// item ordered more than once, each numbered from the port's label series
// and stored in the item's KSMark; the add-on rows after an item are folded
// into its labels. It runs on the label renderer's print control inside the
// renderer's hold. All labels of a job are one document; their numbers are
// stored once the spooler has accepted it, so no row ever carries a number
// that never reached the paper.

#include "labels/addonlisting.h"
#include "labels/labelcall.h"
#include "platform/db/recordset.h"
#include "render/strips/addonfolding.h"
#include "render/strips/striprow.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::labels {

class LabelRenderer;

// One label as the job hands it to the renderer of the port's type. The
// recordset stands on the item row and must stand there again afterwards.
struct LabelDraw {
    const db::Recordset& pRST;
    LabelCall call;
    // "WINP35" only: the item's add-on text and amount.
    QString addOnText;
    double addOnAmount = 0;
};

// Draws one label on the current page; the label renderer's designs by default.
class LabelDrawer {
public:
    virtual ~LabelDrawer() = default;
    // Whether it has a label design for the port type.
    virtual bool draws(const QString& portType) const = 0;
    // Gives the add-on rows the label lists: they receive the item's number
    // with it.
    virtual std::vector<qint64> draw(const LabelDraw& label) = 0;
};

struct LabelJobArgs {
    QString pvOrderPID;
    QString pvOrderTime;
    QString pvKPort;
    QString pvPrinter;
    QString pvKPMark;
    QString pvKPortType;
};

// How many add-on rows after the current row its labels list: the walk
// steps over them, on a first run and when a round continues.
int listedAfter(const db::Recordset& rows);

// The round's label total: the labels of the rows that stand on labels of
// their own (items, and add-on rows no row lists), a unit-labelled row its
// whole units, any other row with a positive quantity (a "PT" item, a row
// beyond the most units a row prints) one; rows with no positive quantity
// and the rows listed on another row's label count nothing. Read through a
// cursor of its own.
int labelTotal(const db::Recordset& rows);

class LabelJob {
public:
    LabelJob(LabelRenderer& renderer, LabelDrawer& drawer, LabelJobArgs args);

    // Steps from the take-out filter to the end of the document; the caller
    // holds the renderer and has loaded it. Sets the renderer's KPortSlipNo,
    // KPortBellDone and KPortRNos.
    bool run();

private:
    bool skippedAsDiningOrder() const;
    void bell();
    bool readRound();
    // False when the run's number could not be drawn because the database
    // went away.
    bool numberRun();
    // False, with the refusal's text-log line, for an empty printer or one
    // that is not installed; without one while the print server does not
    // answer.
    bool printerUsable();
    bool hasDesign() const;
    bool startDocument();
    void walk();
    std::optional<int> unitLabels(const render::StripRow& row) const;
    void label(const QString& printSNo, int splitCount, const AddOns& addOns);
    std::optional<QString> itemNumber();
    bool endDocument();
    void writeMarks();

    LabelRenderer& w_;
    LabelDrawer& drawer_;
    LabelJobArgs a_;

    bool installed_ = false;
    double custTotal_ = 0;
    db::Recordset items_;
    QString deptName_;
    int totalQty_ = 0;
    int printed_ = 0;
    // The job stopped before its end (the database went away): its document
    // is abandoned and it returns False.
    bool abandoned_ = false;
    // The service prints, by itself, a round no ticket mark marks yet.
    bool continuing_ = false;
    // The numbers the labels carry, stored once the document is accepted:
    // each new item number with the item's row and the add-on rows its
    // labels list.
    struct Mark {
        QString number;
        std::vector<qint64> rnos;
        std::vector<qint64> cut;  // add-on rows a label did not print whole
    };
    std::vector<Mark> marks_;
};

}  // namespace kp::labels
