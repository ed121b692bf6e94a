#pragma once
// The print benchmarks' POS database: an SQLite file made from
// db/sqlite.sql with the sqlite3 client, opened as gCN. The including
// benchmark defines KP_DB_SCHEMA_DIR.

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

namespace kp::bench {

// The settings and files a ticket round needs, kept in `dir`: the user
// settings, the logs, the business day, the ticket's font size and full
// strip numbers.
inline void setUpTicketRound(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    gLogFile = dir.filePath("kitchenprint.LOG");
    gErrFile = dir.filePath("kitchenprint.ERR");
    gOPDate = "2024/03/15";
    gOPDateYMD = "20240315";
    KPFontSize = 14;
    HideTimeMark = "N";
}

inline db::Connection& openSchemaDatabase(const QString& file) {
    QProcess p;
    p.setStandardInputFile(QStringLiteral(KP_DB_SCHEMA_DIR "/sqlite.sql"));
    p.start("sqlite3", {"-bail", file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) throw std::runtime_error("sqlite3 failed");
    if (!ConnectADO("Driver={SQLite3 ODBC Driver};Database=" + file, gCN)) throw std::runtime_error("no database");
    SetDBType();
    return requireCN();
}

}  // namespace kp::bench
