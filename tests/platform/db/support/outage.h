#pragma once
// A PostgreSQL outage as one client sees it, without stopping the server
// other tests share: that client's backend is ended and its database
// refuses new connections until `end`.

#include "platform/db/connection.h"

#include <QString>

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

}  // namespace kp::test
