#pragma once
// The foundation's database helpers work on the process-wide connection:
// each test gets a fresh database of its kind behind gCN, its own error
// log, and the dialect SetDBType detects.

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/db/support/testdatabase.h"
#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace kp::test {

class GlobalDbTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        KP_REQUIRE_DB_KIND(GetParam());
        gErrFile = env.path(QStringLiteral("kp.ERR"));
        gLogFile = env.path(QStringLiteral("kp.LOG"));
        gUserID = QStringLiteral("U1");
        gPCName = QStringLiteral("PC1");
        db.emplace(GetParam(), env.dir());
        ASSERT_TRUE(ConnectADO(db->connString(), gCN));
        SetDBType();
    }
    void TearDown() override {
        gCN.reset();
        gRS.close();
        gDBType.clear();
        gSQLNow.clear();
        gDateQuote = QStringLiteral("'");
    }
    bool sqlite() const { return GetParam() == DbKind::SQLite; }
    // The error log as text ("" when nothing was recorded).
    QString errors() const { return text::fromAnsi(readBytes(gErrFile)); }
    db::Recordset rows(const QString& sql, const QVariantList& params = {}) { return gCN->query(sql, params); }

    TestEnv env;
    std::optional<TestDatabase> db;
};

}  // namespace kp::test
