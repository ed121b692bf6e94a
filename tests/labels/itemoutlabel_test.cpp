// The item-out label: its lines for the item kinds, and the documents it
// leaves behind when it fails.

#include "labelworld.h"
#include "pageview.h"

#include "foundation/dbconnect.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

int jobs(LabelWorld& t) { return static_cast<int>(t.spooler->jobs("L1", spool::WhichJobs::All).size()); }

void selectPrinter(LabelWorld& t) {
    t.w->Load();
    t.w->vsp().setDevice("L1");
}

class FailingBackend final : public printdoc::Backend {
public:
    QByteArray render(const printdoc::Document&) const override { throw Error(err::PrinterError, "printer gone"); }
};

}  // namespace

TEST(ItemOutLabel, PrintsTheItemLines) {
    struct Case {
        const char* what;
        QVariantMap row;  // over 可樂, Qty 1, Amt 30, Price 30
        QString item;
        QString remark;  // the last line; "" when it is empty
        QString table = QStringLiteral("[A12] ");
    };
    const std::vector<Case> cases = {
        {"one", {}, "可樂", ""},
        {"two", {{"Qty", 2}, {"Amt", 60}}, "可樂 x2", ""},
        {"market price", {{"PriceCap", "時價"}, {"Price", 380}}, "可樂-時價(380)", ""},
        {"caption", {{"PriceCap", "大"}, {"Price", 380}}, "可樂-大", ""},
        {"no caption, price", {{"Price", 380}}, "可樂", ""},
        {"free, lower case", {{"DelMark", "f"}, {"Amt", 0}}, "可樂[招待]", ""},
        {"marked, not free", {{"DelMark", "F"}, {"Amt", 50}}, "可樂", ""},
        {"free two", {{"DelMark", "F"}, {"Amt", 0}, {"Qty", 2}}, "可樂[招待] x2", ""},
        {"remark", {{"Remark", "少冰"}}, "可樂", "[少冰]"},
        {"no table", {{"TblName", QVariant()}}, "可樂", "", "[] "},
        {"no name, no remark", {{"ItemName", QVariant()}, {"Remark", QVariant()}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        t.item("可樂", 1, 30, c.row);
        selectPrinter(t);
        ASSERT_TRUE(t.w->KDSItemOut_P35(t.rowsAt(0)));
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
        EXPECT_EQ(jobs(t), 1);
        QStringList expected = {"2024/12/15 18:05", c.table};
        if (!c.item.isEmpty()) expected << c.item;
        if (!c.remark.isEmpty()) expected << c.remark;
        EXPECT_EQ(t.lines(), expected);
        if (!c.item.isEmpty()) {
            EXPECT_EQ(t.run(c.item).font.size, 12);
        }
        EXPECT_EQ(t.run("2024").font.size, 10);
        EXPECT_EQ(t.run("[").font.size, 12);
    }
}

// The row is read before anything begins: a row lacking a column, or no row
// at all, fails with nothing begun. The recordset is never moved.
TEST(ItemOutLabel, ABadRowFailsBeforeTheDocument) {
    LabelWorld t;
    t.item("可樂", 1, 30);
    t.item("紅茶", 1, 30);
    selectPrinter(t);
    db::Recordset narrow = requireCN().query("SELECT RNo, OrderPID, TblName, OrderTime, ItemName FROM ORDERI");
    EXPECT_FALSE(t.w->KDSItemOut_P35(narrow));
    db::Recordset past = t.rowsAt(2);
    EXPECT_FALSE(t.w->KDSItemOut_P35(past));
    EXPECT_EQ(t.w->vsp().document(), nullptr);
    EXPECT_EQ(jobs(t), 0);
    EXPECT_EQ(t.errorLog().count("(KDSItemOut_P35)"), 2);

    db::Recordset rows = t.rowsAt(1);
    ASSERT_TRUE(t.w->KDSItemOut_P35(rows));
    EXPECT_EQ(rows.field("ItemName").text(), "紅茶");
}

// A failure after its own document began leaves no document open and
// nothing printed; a document somebody else began is left as it was.
TEST(ItemOutLabel, LeavesNoHalfDocument) {
    LabelWorld t;
    t.item("可樂", 1, 30);
    selectPrinter(t);
    t.w->vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<FailingBackend>());
    EXPECT_FALSE(t.w->KDSItemOut_P35(t.rowsAt(0)));
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
    EXPECT_EQ(jobs(t), 0);
    EXPECT_TRUE(t.errorLog().contains("(KDSItemOut_P35)"));

    LabelWorld other;
    other.item("可樂", 1, 30);
    other.begin();
    other.w->vsp().Text("別人的");
    const QList<QStringList> before = kp::test::documentView(other.w->vsp());
    EXPECT_FALSE(other.w->KDSItemOut_P35(other.rowsAt(0)));
    ASSERT_TRUE(other.w->vsp().IsDocOpen());
    EXPECT_EQ(kp::test::documentView(other.w->vsp()), before);
    other.w->vsp().EndDoc();
    EXPECT_EQ(jobs(other), 1);
}

// A label job that arrives while another runs on the renderer is refused.
TEST(ItemOutLabel, ANestedCallIsRefused) {
    LabelWorld t;
    t.exec("INSERT INTO ORDERH (OrderPID, Remark) VALUES ('A5-0031', '')");
    t.item("可樂", 1, 30);
    bool nested = true;
    t.env.clock.onDoEvents = [&] { nested = t.w->KDSItemOut_P35(t.rowsAt(0)); };
    EXPECT_TRUE(t.w->PrintP35("A5-0031", "12:00:00", "L1", "L1"));
    EXPECT_FALSE(nested);
    EXPECT_TRUE(t.errorLog().contains("(KDSItemOut_P35)"));
    EXPECT_TRUE(t.errorLog().contains("already running"));
    t.env.clock.onDoEvents = nullptr;
    selectPrinter(t);
    EXPECT_TRUE(t.w->KDSItemOut_P35(t.rowsAt(0)));
}
