#pragma once
// What the dispatcher and the reprint button use of the label renderer: the
// label job of one order round, the number of its run and the rows it read.
// The service depends on this interface only, never on the renderer itself.

#include "render/roundresume.h"
#include "render/rowsread.h"

#include <QString>
#include <QtGlobal>

namespace kp::labels {

class LabelRun {
public:
    virtual ~LabelRun() = default;

    // Prints one label per item unit of the order round on `pvPrinter`,
    // numbered with the mark the caller has for the round's ticket
    // (`pvKPMark`, passed by reference and never changed). False when the
    // round or the printer cannot be had or the labels could not be
    // submitted; True when done or when there was nothing to print.
    virtual bool PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                            const QString& pvPrinter, QString& pvKPMark, const QString& pvKPortType) = 0;

    // The run number of the last label job, read right after each call.
    virtual qint64 KPortSlipNo() const = 0;
    virtual void setKPortSlipNo(qint64 no) = 0;
    // The rows the last job's item query returned: the caller marks no
    // others.
    virtual const render::RowsRead& KPortRNos() const = 0;
    virtual void setKPortRNos(render::RowsRead rows) = 0;
    // The highest RNo among them; 0 when the job ended before that query.
    qint64 KPortMaxRNo() const { return KPortRNos().maxRNo(); }

    // How the next job continues its round (`continues`, `bellDone`); the
    // service sets it before each job of its own, the job after it sets it
    // back.
    virtual void setKPortResume(const render::RoundResume&) {}
    // The label numbers on paper that the database did not take; handed over
    // once.
    virtual std::vector<render::UnstoredNumber> takeUnstoredNumbers() { return {}; }
    // The label numbers of a label document the print server's outage cut
    // in the last job: its rows take them only if the server says it holds
    // the document. Handed over once.
    virtual std::vector<render::UnstoredNumber> takeCutNumbers() { return {}; }
};

}  // namespace kp::labels
