#include "posdb.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "kp_version.h"
#include "platform/db/connstring.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

// The statements of a schema file: ";" at a line end closes one, except
// inside a $$ body.
QStringList statementsOf(const QString& file) {
    QFile f(QStringLiteral(KP_SOURCE_DIR) + QStringLiteral("/db/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QStringList out;
    QString current;
    bool inBody = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QStringLiteral("--")) || line.isEmpty()) continue;
        if (line.count(QStringLiteral("$$")) % 2 == 1) inBody = !inBody;
        current += raw + u'\n';
        if (!inBody && line.endsWith(u';')) {
            out << current;
            current.clear();
        }
    }
    return out;
}

void load(const QString& schema) {
    for (const QString& sql : statementsOf(schema)) requireCN().execute(sql);
}

}  // namespace

std::unique_ptr<PosDb> PosDb::sqlite(const QString& folder) {
    const QString path = folder + QStringLiteral("/pos.db");
    QFile f(path);
    f.open(QIODevice::WriteOnly);  // an empty file is an empty SQLite database
    f.close();
    std::unique_ptr<PosDb> db(new PosDb);
    db->connString_ = QStringLiteral("Driver={SQLite3 ODBC Driver};Database=") + path;
    EXPECT_TRUE(ConnectADO(db->connString_, gCN));
    SetDBType();
    load(QStringLiteral("sqlite.sql"));
    return db;
}

QString postgresMissingReason() {
    return qEnvironmentVariableIsEmpty("KITCHENPRINT_TEST_PG")
               ? QStringLiteral("KITCHENPRINT_TEST_PG is not set (scripts/test starts the server)")
               : QString();
}

std::unique_ptr<PosDb> PosDb::postgres() {
    if (!postgresMissingReason().isEmpty()) return nullptr;
    static int serial = 0;
    std::unique_ptr<PosDb> db(new PosDb);
    db->serverConnString_ = qEnvironmentVariable("KITCHENPRINT_TEST_PG");
    db->dbName_ = QStringLiteral("kp_window_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    std::unique_ptr<db::Connection> server;
    EXPECT_TRUE(ConnectADO(db->serverConnString_, server));
    server->execute(QStringLiteral("CREATE DATABASE ") + db->dbName_);
    db->connString_ = db::ConnString(db->serverConnString_).textWithout({QStringLiteral("Database")}) +
                      QStringLiteral(";Database=") + db->dbName_;
    EXPECT_TRUE(ConnectADO(db->connString_, gCN));
    SetDBType();
    load(QStringLiteral("postgres.sql"));
    return db;
}

PosDb::~PosDb() {
    gCN.reset();
    gRS = {};
    if (dbName_.isEmpty()) return;
    std::unique_ptr<db::Connection> server;
    if (ConnectADO(serverConnString_, server)) {
        try {
            server->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + dbName_);
        } catch (...) {
        }
    }
}

void PosDb::exec(const QString& sql, const QVariantList& params) { requireCN().execute(sql, params); }

QString PosDb::value(const QString& sql, const QVariantList& params) {
    db::Recordset rs = requireCN().query(sql, params);
    return rs.eof() ? QString() : rs.field(0).text();
}

}  // namespace kp::test
