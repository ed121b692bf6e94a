#pragma once
// Which Qt driver serves an ADO connection string, and with what settings.

#include "platform/db/connection.h"

#include <QString>

namespace kp::db {

struct Target {
    Kind kind = Kind::None;
    QString qtDriver;      // "QSQLITE", "QPSQL", "QODBC"
    QString databaseName;  // file URI, database, or ODBC connection string
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString connectOptions;
    QString provider;      // as ADO reported it
    QString reported;      // the connection string as ADO reported it
    QString dataSource;    // for display
};

// Reads the connection string. A string with a DSN goes through ODBC; one
// naming PostgreSQL or SQLite3 goes to the native driver; Provider=SQLOLEDB
// goes through ODBC with FreeTDS; other ODBC strings (Provider=MSDASQL or
// none) through ODBC. Jet, Oracle and unknown providers raise kp::Error.
// Relative SQLite paths are resolved against the current folder.
Target resolveTarget(const QString& connString, const OpenOptions& options);

}  // namespace kp::db
