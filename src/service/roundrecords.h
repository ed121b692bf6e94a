#pragma once
// The file a stop leaves in LOG/ when rounds on paper are not yet in the
// database (it was away, or the print server was): their marks, their strip
// and label numbers and what the rounds still owe, as data (round keys, row
// numbers, numbers and the column each goes to; never statement text), with
// the database they belong to. The next start reads it before its first poll.

#include "service/cutpiece.h"
#include "service/kpmark.h"
#include "service/roundpaper.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kp::service {

struct RoundRecords {
    std::vector<MarkWriter::PendingMark> marks;
    std::vector<MarkWriter::PendingNumbers> numbers;
    std::vector<RoundPaper> rounds;
    // Print jobs an outage cut, still to be asked about, with their pieces.
    std::vector<CutJobRecord> cutJobs;
    // Create-Jobs that got no answer: their jobs, if the server made them,
    // wait there without a document until cleaned up.
    std::vector<spool::UnansweredCreate> unansweredCreates = {};

    bool empty() const {
        return marks.empty() && numbers.empty() && rounds.empty() && cutJobs.empty() && unansweredCreates.empty();
    }
};

// LOG/ONPAPER.json in the program folder, beside the queue file.
QString roundRecordsPath(const QString& programFolder);
// Where the print server's accepted jobs are watched ("LOG/WATCHED.json").
QString watchListPath(const QString& programFolder);

// Writes `records` of the database named `database` (its connection text,
// passwords masked) in place of the file; throws kp::Error when it cannot.
void saveRoundRecords(const QString& path, const QString& database, const RoundRecords& records);

// The records of the file. nullopt, with the reason in `why` (quoting at
// most 80 characters of the file, no control character), when it cannot be
// read whole, is not a regular file of the service's user of at most 1 MB,
// holds a mark, number, column, queue or job title in a form the program
// never writes, or
// names another database: nothing of it is used.
std::optional<RoundRecords> loadRoundRecords(const QString& path, const QString& database, QString& why);

// Renames a file that is not used to "<name>.<yyyyMMddHHmmss>.bad" beside
// it; the new name, "" when it could not be renamed.
QString setAsideRoundRecords(const QString& path, const QDateTime& now);

}  // namespace kp::service
