/*
 * Opens a test database as the global connection gCN, sets the dialect to match, and closes it all
 * again in order; the helpers run on whatever gCN is at that moment.
 */
#include "posdb.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"

namespace kp::test {

PosDb::PosDb(DbKind kind, const QString& folder) : db_(kind, folder) {
    EXPECT_TRUE(ConnectADO(db_.connString(), gCN));
    SetDBType();
}

PosDb::~PosDb() {
    gRS = {};
    gCN.reset();  // before the database itself goes
}

void PosDb::exec(const QString& sql, const QVariantList& params) { requireCN().execute(sql, params); }

QString PosDb::value(const QString& sql, const QVariantList& params) {
    db::Recordset rs = requireCN().query(sql, params);
    return rs.eof() ? QString() : rs.field(0).text();
}

}  // namespace kp::test
