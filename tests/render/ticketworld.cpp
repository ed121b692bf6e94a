/*
 * Builds the surroundings of an order-ticket test: a test database, folder printers and a renderer
 * whose PDF and ESC/POS output both go to one recording back end that checks the layout. The
 * constructor sets the globals and opens the global connection. Tests then add rows with header()
 * and item(), which share the order fields with print(), and print() hands those fields to
 * PrintKPort. dump() and lines() give the last document as text to compare, while jobDumps() reads
 * what arrived in a printer's folder. The destructor reports layout problems and releases the
 * renderer before the connection.
 */
#include "ticketworld.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/printdoc/recording.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"

#include <QDir>
#include <QRegularExpression>

namespace kp::test {

// The globals are process-wide and keep what an earlier test left in them, so each world sets them
// again. The log paths come first, so that whatever the later steps log lands in this world's
// folder.
TicketWorld::TicketWorld(DbKind kind) {
    gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
    gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
    gOPDate = QStringLiteral("2024/03/15");
    gOPDateYMD = QStringLiteral("20240315");
    CustApp.clear();
    CustName.clear();
    HideTimeMark = QStringLiteral("N");
    KPPrintItemCode = QStringLiteral("N");
    KPFontSize = 14;
    gUserID = QStringLiteral("kp");
    gPCName = QStringLiteral("TEST");

    // The order matters: the database has to exist before it is connected, and exec() and insert()
    // further down work on the connection opened here.
    db = std::make_unique<TestDatabase>(kind, env.dir());
    EXPECT_TRUE(ConnectADO(db->connString(), gCN));
    SetDBType();
    // Test rows need no durability; without a sync per row the suite is fast.
    if (kind == DbKind::SQLite) exec(QStringLiteral("PRAGMA synchronous = OFF"));

    // Each folder under the root stands for one printer. A test that prints to another name has to
    // make that folder itself.
    const QString root = env.path(QStringLiteral("printers"));
    for (const char* p : {"K1", "K2", "CPrinter"}) QDir().mkpath(root + u'/' + QLatin1String(p));
    spooler = std::make_unique<spool::FolderSpooler>(root);
    w = std::make_unique<render::TicketRenderer>(*spooler, printdoc::PrinterProfiles(env.path(QStringLiteral("profiles.ini"))));
    // One back end serves both output kinds, so a ticket is recorded and checked whichever kind
    // its printer uses.
    layout = std::make_shared<LayoutCheckingBackend>(std::make_shared<printdoc::RecordingBackend>());
    w->vsp().setBackend(printdoc::OutputKind::Pdf, layout);
    w->vsp().setBackend(printdoc::OutputKind::EscPos, layout);

    // Two department codes share one name. item() refers to HOT by default.
    insert(QStringLiteral("xxCODE"), {{"CodeType", "KPTYPE"}, {"Code", "HOT"}, {"Dscp", "熱炒"}, {"Remark", ""}});
    insert(QStringLiteral("xxCODE"), {{"CodeType", "KPTYPE"}, {"Code", "KHOT"}, {"Dscp", "熱炒"}, {"Remark", ""}});
}

TicketWorld::~TicketWorld() {
    // The check runs in the body because the members, layout among them, are still alive here.
    EXPECT_TRUE(layout->problems().isEmpty()) << layout->problems().join(u'\n').toStdString();
    // The renderer goes first, then the global connection, so nothing holds the database open when
    // the members db and env are destroyed after this body.
    w.reset();
    gCN.reset();
}

void TicketWorld::useBackend(printdoc::OutputKind kind, std::shared_ptr<const printdoc::Backend> inner) {
    // Only the given kind is switched; the other keeps the back end it had.
    w->vsp().setBackend(kind, layout->around(std::move(inner)));
}

void TicketWorld::insert(const QString& table, const QVariantMap& values) {
    // Names, marks and values are collected in one pass, so each value is bound to its own column
    // whatever order the map has. For param() this gives INSERT INTO xxPARAM (ParamID,ParamValue)
    // VALUES (?,?). Table and column names go into the SQL text as they are, and the map needs at
    // least one entry.
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), params);
}

void TicketWorld::exec(const QString& sql, const QVariantList& params) { requireCN().execute(sql, params); }

QString TicketWorld::value(const QString& sql, const QVariantList& params) {
    db::Recordset rs = requireCN().query(sql, params);
    // No row gives a null string, so a test can ask for a row that may not exist. Only the first
    // column of the first row is read.
    return rs.eof() ? QString() : rs.field(0).text();
}

void TicketWorld::param(const QString& id, const QString& value) {
    insert(QStringLiteral("xxPARAM"), {{"ParamID", id}, {"ParamValue", value}});
}

void TicketWorld::registry(const QString& key, const QString& value) {
    settings::SaveSetting(QStringLiteral("DO3"), QStringLiteral("KP"), key, value);
}

void TicketWorld::header(const QVariantMap& overrides) {
    // The guest total is not worked out from the two counts: a test that overrides one of them has
    // to keep 4 = 4 + 0 in step itself.
    QVariantMap v{{"OrderPID", orderPID},  {"TblName", "A5"},     {"AreaNo", 1},
                  {"CustTotal", 4},        {"CustCount01", 4},    {"CustCount02", 0},
                  {"Remark", ""},          {"ServID", "W01"},     {"CheckNo", "C1"},
                  {"FileDate", "2024-03-15 12:00:00"}, {"UpdDate", "2024-03-15 12:00:00"}};
    // An override replaces the default of the same key or adds a column. Keys are case-sensitive,
    // so a name in other case would put the column into the INSERT twice.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    insert(QStringLiteral("ORDERH"), v);
}

void TicketWorld::item(const QString& name, double qty, double amt, const QVariantMap& overrides) {
    // Price is derived from the amount: 240 for 2 gives 120, and a return of -1 for -120 also
    // gives 120. A quantity of 0 gives price 0 instead of a division by zero. ListNo counts up
    // with each call, even when an override replaces it, so rows are numbered in the order they
    // are added.
    QVariantMap v{{"OrderPID", orderPID}, {"OrderTime", orderTime}, {"KPort", kPort},     {"ItemName", name},
                  {"ItemType", "IT"},     {"Qty", qty},             {"Amt", amt},         {"Price", qty ? amt / qty : 0},
                  {"PriceCap", ""},       {"Remark", ""},           {"TypeNo", 3},        {"ListNo", ++listNo_},
                  {"RefKPType", "HOT"},   {"OrderUserID", "S01"},   {"StoreID", "01"},    {"ServType", "1"},
                  {"ItemCode", ""}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    insert(QStringLiteral("ORDERI"), v);
}

void TicketWorld::typicalItems() {
    // In a fresh world these rows get ListNo 1 to 4, with the add-on directly after the dish it
    // belongs to.
    item(QStringLiteral("牛肉麵"), 2, 240, {{"Remark", "小辣"}});
    item(QStringLiteral("加蛋"), 1, 10, {{"ItemType", "A1"}});
    item(QStringLiteral("滷肉飯"), 1, 50, {{"PriceCap", "大"}});
    item(QStringLiteral("排骨"), -1, -120, {{"Remark", "不要洋蔥"}});
}

bool TicketWorld::print(const QString& printer, const QString& printList, const QString& printItem,
                        std::optional<QString> noSort) {
    // The round comes from the public fields that item() also writes into its rows. A test that
    // changes orderTime between calls thus adds and prints a later round.
    return w->PrintKPort(orderPID, orderTime, kPort, printer, printList, printItem, false, noSort);
}

QString TicketWorld::dump() const {
    const printdoc::Document* doc = w->vsp().document();
    // Before the first document there is nothing to dump; the empty string makes lines() an empty
    // list.
    return doc ? printdoc::dumpDocument(*doc) : QString();
}

QStringList TicketWorld::lines() const { return linesOf(dump()); }

QStringList TicketWorld::jobDumps(const QString& printer) const {
    const QDir folder(env.path(QStringLiteral("printers/")) + printer);
    QStringList dumps;
    // Names are sorted as text, so the oldest job comes first only as long as file names sort in
    // the order of their jobs. Files whose names do not begin with 0 are passed over.
    for (const QString& f : folder.entryList({QStringLiteral("0*")}, QDir::Files, QDir::Name))
        dumps << QString::fromUtf8(readBytes(folder.filePath(f)));
    return dumps;
}

QStringList TicketWorld::linesOf(const QString& dump) {
    // Captures the ink and the text and skips position, font, size and an optional bold. The
    // greedy last group runs to the final quote, so quotes inside the text are kept.
    static const QRegularExpression textLine(QStringLiteral("^text \\S+ \\S+ \"[^\"]*\" \\S+(?: bold)? (\\w+) \"(.*)\"$"));
    // The two numbers are row and column; the column decides below where a row starts.
    static const QRegularExpression cellLine(QStringLiteral("^cell (\\d+)\\.(\\d+) \\S+ \\S+ \\S \"(.*)\"$"));
    QStringList out;
    QString row;
    // Emits the row gathered so far, if there is one. A row of a single empty cell counts as none,
    // while two empty cells still give a bar.
    auto flush = [&] {
        if (!row.isEmpty()) out << QStringLiteral("cell ") + row;
        row.clear();
    };
    for (const QString& l : dump.split(u'\n')) {
        if (l.startsWith(QStringLiteral("  "))) continue;  // a cell's own lines
        if (auto m = cellLine.match(l); m.hasMatch()) {
            // Column 0 opens a new row, so the one before it is complete. Cells 0.0 with A and 0.1
            // with B become "cell A|B".
            if (m.captured(2) == QStringLiteral("0")) flush();
            row += (m.captured(2) == QStringLiteral("0") ? QString() : QStringLiteral("|")) + m.captured(3);
            continue;
        }
        // Whatever is not a cell ends the table row, so the row is written before the line that
        // follows it.
        flush();
        if (auto m = textLine.match(l); m.hasMatch()) out << m.captured(1) + u' ' + m.captured(2);
        else if (l.startsWith(QStringLiteral("buzzer"))) out << QStringLiteral("buzzer");
        else if (l.startsWith(QStringLiteral("line"))) out << QStringLiteral("line");
        else if (l.startsWith(QStringLiteral("page"))) out << QStringLiteral("page");
    }
    // A dump that ends in a cell has no later line to push its row out.
    flush();
    return out;
}

int TicketWorld::jobCount(const QString& printer) const {
    return static_cast<int>(spooler->jobs(printer, spool::WhichJobs::All).size());
}

// Both logs are read as ANSI bytes and decoded, so tests can compare Chinese text directly.
QString TicketWorld::textLog() const { return text::fromAnsi(readBytes(gLogFile)); }
QString TicketWorld::errorLog() const { return text::fromAnsi(readBytes(gErrFile)); }

}  // namespace kp::test
