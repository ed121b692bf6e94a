#pragma once
// The shared test database of the kind asked for, opened as gCN with its
// dialect, with two small helpers to arrange and read rows.

#include "platform/db/support/testdatabase.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace kp::test {

class PosDb {
public:
    PosDb(DbKind kind, const QString& folder);
    ~PosDb();
    PosDb(const PosDb&) = delete;
    PosDb& operator=(const PosDb&) = delete;

    // The SQLite database "pos.db" in `folder`.
    static std::unique_ptr<PosDb> sqlite(const QString& folder) {
        return std::make_unique<PosDb>(DbKind::SQLite, folder);
    }

    QString connString() const { return db_.connString(); }
    // Runs a statement on gCN.
    void exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, as text ("" when no row).
    QString value(const QString& sql, const QVariantList& params = {});

private:
    TestDatabase db_;
};

}  // namespace kp::test
