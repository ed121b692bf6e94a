#pragma once
// Every number a piece of paper carries (ticket, strip, label, run) is drawn
// here, so a lost database always stops the job before its paper.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kp::render {

// The next number of the series (`noCode`, `noBy`). nullopt when the draw
// failed because the connection went away: the job stops before any paper
// and the round waits for the reconnect. A draw that fails on a live
// connection is recorded by the series, writes `failureLine` to the text log
// when one is given, and gives 0, printed "0000".
std::optional<qint64> drawPaperNumber(const QString& noCode, const QString& noBy, const QString& failureLine = {});

// A ticket or label-run number of the port `kPort`; a failed draw on a live
// connection writes the port's numbering line to the text log.
std::optional<qint64> drawPortNumber(const QString& noCode, const QString& noBy, const QString& kPort);

// A number as a strip, label or ticket mark stores it: four digits at least.
QString paperMark(qint64 no);

}  // namespace kp::render
