#pragma once
// A PostgreSQL outage as one client sees it, without stopping the server
// other tests share: that client's backend is ended and its database
// refuses new connections until `end`.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace kp::test {

class DatabaseOutage {
public:
    // `connString`: the test database's connection string.
    explicit DatabaseOutage(const QString& connString);
    // `backendPid`: pg_backend_pid() of the client that loses its server.
    void begin(qint64 backendPid);
    void end();

private:
    QString database_;
    db::Connection admin_;
};

// The statements that make the first draw of the number series `noCode`
// end the connection of the client that draws it (PostgreSQL): that draw
// fails as in an outage, the server takes new connections and later draws
// work. Run them on the test database.
QStringList connectionLostAtFirstDraw(const QString& noCode);

// The statements that make the first read of `table` that reaches a row
// meeting `row` (a condition over the table's columns) end the connection
// of the client reading it (PostgreSQL): the table becomes a view over its
// rows, so reads and writes that stop at other rows, and later reads, work.
// Run them on the test database once its rows are written.
QStringList connectionLostAtFirstRead(const QString& table, const QString& row);

}  // namespace kp::test
