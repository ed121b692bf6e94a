/*
 * Builds a complete label-printing setup for a test and reads back what was drawn. The constructor
 * points the global connection and log files at its own database and folder and fixes the clock.
 * item() and param() fill the tables, begin() opens a document, and the drawing lands in the
 * recording back end, where lines() and run() read the last page. Because the connection is
 * global, one world should live at a time; the destructor checks the layout and then releases it.
 */
#include "labelworld.h"

#include "foundation/dbconnect.h"
#include "foundation/dialect.h"
#include "foundation/globals.h"
#include "platform/printdoc/recording.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"

#include <QDir>
#include <map>

namespace kp::test {

LabelWorld::LabelWorld(DbKind kind) {
    gLogFile = env.path(QStringLiteral("kitchenprint.LOG"));
    gErrFile = env.path(QStringLiteral("kitchenprint.ERR"));
    CustApp.clear();
    // Fixed, because expected labels spell it out, as in "18:05" and "12/15 18:05".
    env.clock.setNow(QDateTime(QDate(2024, 12, 15), QTime(18, 5, 30)));
    gOPDateYMD = QStringLiteral("20241215");

    db = std::make_unique<TestDatabase>(kind, env.dir());
    EXPECT_TRUE(ConnectADO(db->connString(), gCN));
    SetDBType();
    if (kind == DbKind::SQLite) exec(QStringLiteral("PRAGMA synchronous = OFF"));

    const QString root = env.path(QStringLiteral("printers"));
    writeBytes(root + QStringLiteral("/L1/profile"), "kind=label\nwidth=11520\nheight=1984\n");
    spooler = std::make_unique<spool::FolderSpooler>(root);
    w = std::make_unique<labels::LabelRenderer>(*spooler, printdoc::PrinterProfiles(env.path(QStringLiteral("profiles.ini"))));
    layout = std::make_shared<LayoutCheckingBackend>(std::make_shared<printdoc::RecordingBackend>());
    w->vsp().setBackend(printdoc::OutputKind::Pdf, layout);
}

LabelWorld::~LabelWorld() {
    QStringList problems = layout->problems();
    if (w->vsp().IsDocOpen()) problems << layoutProblems(*w->vsp().document(), layout->allowed());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The renderer goes before the spooler it was built on, and the global connection before the
    // database, which is destroyed with the members.
    w.reset();
    gCN.reset();
}

void LabelWorld::exec(const QString& sql, const QVariantList& params) { requireCN().execute(sql, params); }

QString LabelWorld::value(const QString& sql, const QVariantList& params) {
    db::Recordset rs = requireCN().query(sql, params);
    // No row gives an empty string, so a missing row and an empty value look alike to the caller.
    return rs.eof() ? QString() : rs.field(0).text();
}

void LabelWorld::param(const QString& id, const QString& value) {
    exec(QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES (?, ?)"), {id, value});
}

void LabelWorld::registry(const QString& section, const QString& key, const QString& value) {
    settings::SaveSetting(QStringLiteral("DO3"), section, key, value);
}

void LabelWorld::item(const QString& name, double qty, double amt, const QVariantMap& overrides) {
    // Price follows from the arguments, not from the overrides: Qty 2 and Amt 20 give 10, and Qty
    // 0 gives 0 instead of dividing. An override of Qty alone leaves Price as it was. Keys that
    // are not listed here, such as KSMark, add a column.
    QVariantMap v{{"OrderPID", "A5-0031"}, {"OrderTime", "12:00:00"}, {"KPort", "L1"},  {"ItemName", name},
                  {"ItemType", "IT"},      {"Qty", qty},             {"Amt", amt},      {"Price", qty ? amt / qty : 0},
                  {"PriceCap", ""},        {"Remark", ""},           {"DelMark", ""},   {"TblName", "A12"},
                  {"TblSeq", 7},           {"ListNo", ++listNo_}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    QStringList marks;
    QVariantList params;
    // This loop and keys() walk the map in the same order, so the values line up with the column
    // names.
    for (auto it = v.begin(); it != v.end(); ++it) {
        marks << QStringLiteral("?");
        params << it.value();
    }
    exec(QStringLiteral("INSERT INTO ORDERI (%1) VALUES (%2)").arg(v.keys().join(u','), marks.join(u',')), params);
}

db::Recordset LabelWorld::rowsAt(int index) {
    db::Recordset rs = requireCN().query(QStringLiteral("SELECT * FROM ORDERI ORDER BY RNo"));
    // An index equal to the number of rows leaves the cursor past the end, which some tests want.
    for (int i = 0; i < index; ++i) rs.moveNext();
    return rs;
}

QString LabelWorld::mark(const QString& itemName) {
    return value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE ItemName = ?"), {itemName});
}

void LabelWorld::useStock(int width, int height) {
    writeBytes(env.path(QStringLiteral("printers/L1/profile")),
               QStringLiteral("kind=label\nwidth=%1\nheight=%2\n").arg(width).arg(height).toUtf8());
}

void LabelWorld::begin() {
    printdoc::PrintControl& vsp = w->vsp();
    // Load sets its own left margin and font, so it has to run before the lines that zero the
    // margins.
    w->Load();
    vsp.setDevice(QStringLiteral("L1"));
    vsp.setMarginLeft(0);
    vsp.setMarginRight(0);
    vsp.setMarginTop(0);
    vsp.setMarginBottom(0);
    vsp.setFontName(QStringLiteral("細明體"));
    vsp.setFontBold(false);
    vsp.StartDoc();
}

const printdoc::Page& LabelWorld::page() const { return w->vsp().document()->pages.back(); }

QStringList LabelWorld::lines() const {
    // Doubling the position leaves a slot for each kind: at 300 a rule gets key 600 and text 601,
    // while a rule at 301 gets 602. Runs with the same top are joined in drawing order.
    std::map<int, QString> byTop;  // a rule sorts before text on its line
    for (const printdoc::Element& e : page().elements) {
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) byTop[2 * t->y + 1] += t->text;
        if (const auto* r = std::get_if<printdoc::Rule>(&e)) byTop[2 * r->y1] += QStringLiteral("line");
    }
    QStringList out;
    for (const auto& [top, text] : byTop) out << text;
    return out;
}

printdoc::TextRun LabelWorld::run(const QString& start) const {
    for (const printdoc::Element& e : page().elements)
        if (const auto* t = std::get_if<printdoc::TextRun>(&e); t && t->text.startsWith(start)) return *t;
    // The test is marked as failed but goes on, with a blank run as the result.
    ADD_FAILURE() << "no text beginning with " << start.toStdString();
    return {};
}

QString LabelWorld::errorLog() const { return text::fromAnsi(readBytes(gErrFile)); }
QString LabelWorld::textLog() const { return text::fromAnsi(readBytes(gLogFile)); }

}  // namespace kp::test
