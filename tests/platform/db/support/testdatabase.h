#pragma once
// A fresh POS database per test: an SQLite file in the test's folder, or a
// database of its own on the PostgreSQL server named by
// $KITCHENPRINT_TEST_PG. Each is loaded from db/ with the kind's own
// client (sqlite3, psql), so the schema files are checked as shipped.

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kp::test {

enum class DbKind { SQLite, PostgreSQL };

std::vector<DbKind> allDbKinds();
void PrintTo(DbKind kind, std::ostream* os);
std::string dbKindName(const ::testing::TestParamInfo<DbKind>& info);

// Why the kind cannot be tested here (no server configured), or nothing.
std::optional<std::string> dbKindUnavailable(DbKind kind);
bool runningInCI();

class TestDatabase {
public:
    TestDatabase(DbKind kind, const QString& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    DbKind kind() const { return kind_; }
    // The ADO-style connection string of this database.
    QString connString() const { return connString_; }

private:
    DbKind kind_;
    QString connString_;
    QString pgName_;  // the PostgreSQL database to drop at the end
};

}  // namespace kp::test

// In SetUp: a kind whose server is not configured fails the test under CI
// and skips it, visibly, elsewhere.
#define KP_REQUIRE_DB_KIND(kind)                                            \
    do {                                                                    \
        if (const auto why = ::kp::test::dbKindUnavailable(kind)) {         \
            if (::kp::test::runningInCI()) FAIL() << *why;                  \
            GTEST_SKIP() << *why;                                           \
        }                                                                   \
    } while (0)
