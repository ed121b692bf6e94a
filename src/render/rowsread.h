#pragma once
// The rows one print job's item query returned, by RNo: exactly the rows its
// caller may mark as printed. A row of the round that commits while the job
// prints (a terminal's insert can commit under a lower RNo than rows already
// read) is not among them, stays unmarked and is printed by a later poll.

#include <QtGlobal>
#include <initializer_list>
#include <vector>

namespace kp::render {

struct RowsRead {
    // False for a job that ended before its item query (a take-out order it
    // skips, a refused printer): its caller marks the whole round.
    bool queried = false;
    std::vector<qint64> rnos;  // ascending, each once

    // A query that returned these rows (in any order, repeats allowed).
    static RowsRead of(std::vector<qint64> rnos);
    static RowsRead of(std::initializer_list<qint64> rnos) { return of(std::vector<qint64>(rnos)); }

    // The highest RNo read; 0 when none.
    qint64 maxRNo() const { return rnos.empty() ? 0 : rnos.back(); }

    // The rows two jobs of one round both read (a ticket and its label run);
    // a job that never queried does not narrow the other.
    static RowsRead common(const RowsRead& a, const RowsRead& b);

    bool operator==(const RowsRead&) const = default;
};

}  // namespace kp::render
