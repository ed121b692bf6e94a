#pragma once
// One label renderer over a fresh POS database and a folder label printer
// "L1" (a wide label, so item lines do not wrap unless a test narrows it),
// with the recording back end, for the label tests.

#include "labels/labelrenderer.h"
#include "platform/db/support/testdatabase.h"
#include "platform/printdoc/document.h"
#include "platform/spool/folderspooler.h"
#include "support/layoutcheck.h"
#include "support/testenv.h"

#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace kp::test {

class LabelWorld {
public:
    explicit LabelWorld(DbKind kind = DbKind::SQLite);
    ~LabelWorld();

    TestEnv env;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<spool::FolderSpooler> spooler;
    std::unique_ptr<labels::LabelRenderer> w;
    // Every label document, printed or left open by the test, is checked to
    // fit its paper when the world ends.
    std::shared_ptr<LayoutCheckingBackend> layout;

    void exec(const QString& sql, const QVariantList& params = {});
    QString value(const QString& sql, const QVariantList& params = {});
    void param(const QString& id, const QString& value);
    void registry(const QString& section, const QString& key, const QString& value);
    // An item row of the round (order A5-0031, table A12, sequence 7).
    void item(const QString& name, double qty, double amt, const QVariantMap& overrides = {});
    // The round's rows in RNo order, standing on row `index`.
    db::Recordset rowsAt(int index);
    QString mark(const QString& itemName);

    // Makes "L1" a label printer of the stock size given in twips.
    void useStock(int width, int height);
    // Begins a label document on "L1" as the label job does: all margins 0,
    // "細明體", bold off.
    void begin();
    // The page's lines top to bottom: the texts on one line joined, a rule
    // as "line".
    QStringList lines() const;
    // The text run that begins with `start`.
    printdoc::TextRun run(const QString& start) const;
    QString errorLog() const;
    QString textLog() const;

private:
    const printdoc::Page& page() const;
    int listNo_ = 0;
};

}  // namespace kp::test
