#pragma once
// One ticket renderer over a fresh POS database and folder printers, with
// the recording back end, for the order-ticket tests.

#include "platform/db/support/testdatabase.h"
#include "platform/spool/folderspooler.h"
#include "render/ticketrenderer.h"
#include "support/layoutcheck.h"
#include "support/testenv.h"

#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace kp::test {

class TicketWorld {
public:
    explicit TicketWorld(DbKind kind = DbKind::SQLite);
    ~TicketWorld();

    TestEnv env;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<spool::FolderSpooler> spooler;
    std::unique_ptr<render::TicketRenderer> w;
    // Every document the renderer prints is checked to fit its paper; the
    // world's end fails the test on any fault.
    std::shared_ptr<LayoutCheckingBackend> layout;
    // The renderer's output of `kind` through `inner`, still checked.
    void useBackend(printdoc::OutputKind kind, std::shared_ptr<const printdoc::Backend> inner);

    // Fixture rows (column name -> value).
    void insert(const QString& table, const QVariantMap& values);
    void exec(const QString& sql, const QVariantList& params = {});
    QString value(const QString& sql, const QVariantList& params = {});
    void param(const QString& id, const QString& value);
    void registry(const QString& key, const QString& value);
    // An open order header, and an item row of its round (defaults: order
    // A5-0031 at 12:00:00 on port K1, department HOT).
    void header(const QVariantMap& overrides = {});
    void item(const QString& name, double qty, double amt, const QVariantMap& overrides = {});
    // The rows of the golden tickets: an order of 2 with a remark and an
    // add-on, one with a size caption, and a return.
    void typicalItems();

    // PrintKPort of the default round on printer K1, ticket only.
    bool print(const QString& printer = QStringLiteral("K1"), const QString& printList = QStringLiteral("Y"),
               const QString& printItem = QStringLiteral("N"), std::optional<QString> noSort = std::nullopt);

    // The recording of the last document, and the lines of it that carry a
    // text: "<ink> <text>" for text lines, "cell <text>|<text>|..." for each
    // table row, "buzzer", "line", "page".
    QString dump() const;
    QStringList lines() const;
    static QStringList linesOf(const QString& dump);
    // The recordings of every job that reached `printer`, oldest first.
    QStringList jobDumps(const QString& printer = QStringLiteral("K1")) const;
    // Jobs that reached printer `printer`.
    int jobCount(const QString& printer = QStringLiteral("K1")) const;
    QString textLog() const;
    QString errorLog() const;

    QString orderPID = QStringLiteral("A5-0031");
    QString orderTime = QStringLiteral("12:00:00");
    QString kPort = QStringLiteral("K1");

private:
    int listNo_ = 0;
};

}  // namespace kp::test
