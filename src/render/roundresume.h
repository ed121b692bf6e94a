#pragma once
// What the service knows of a round it printed in part before (a late stop,
// a lost database, a crash), handed to a renderer with the round's call, and
// what the renderer could not store.

#include "render/ticket/rowquery.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kp::render {

struct RoundResume {
    // The service prints the round by itself (not the operator's reprint):
    // in a round that no ticket mark marks yet, a row whose strip or label
    // number is stored is on paper and prints nothing more.
    bool continues = false;
    // The round's ticket is on paper under this number: it is not printed
    // again and no ticket number is drawn; what is still owed prints.
    std::optional<qint64> ticketOnPaper;
    // Not empty: the ticket prints as a copy of this mark, as it does once
    // the round's mark is stored.
    QString copyOf;
    // A label port's bell has rung for the round.
    bool bellDone = false;
    // The rows whose ESC/POS strip is on paper: such a strip stores no
    // number, so only this keeps it from printing again.
    std::vector<qint64> escStripsOnPaper;
};

// A strip or label number whose paper the spooler accepted but which the
// database did not take (it went away): kept and stored once it is back,
// also by the next start when the program ends first. It is kept as data,
// never as statement text: the number goes into KSMark of the rows `rnos`;
// for a grouped strip, of those among `rnos` whose grouping columns still
// hold the values the group was read with (a null value: Is Null).
struct UnstoredNumber {
    struct Column {
        QString name;
        QVariant value;
    };
    QString number;
    std::vector<qint64> rnos;
    std::vector<Column> group;
};

}  // namespace kp::render
