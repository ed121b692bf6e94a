// The KDS strip (PrintKDSitem): which rows its window gathers and marks, the
// variant rows and their names, deductions, the minimum length, and what
// happens when the strip or the mark fails.

#include "ticketworld.h"

#include "foundation/dbconnect.h"
#include "foundation/globals.h"
#include "platform/core/error.h"
#include "platform/db/support/outage.h"
#include "platform/printdoc/recording.h"
#include "render/variants/kdsvariants.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace kp::test {
namespace {

// A null of string type, so a row can hold SQL NULL where the overrides below also use "". The
// strip has to treat both alike for UpdDate, KSMark, Remark and ServType.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// An item row the window can see: open, unmarked, never changed.
void kdsItem(TicketWorld& t, const QString& name, double qty, const QVariantMap& overrides = {}) {
    // The overrides go in after this default, so a case can replace the null UpdDate with a time
    // and push the row out of the window. The amount follows the quantity at 100 a piece: a
    // quantity of 2 carries 200.
    QVariantMap v{{"UpdDate", kNull}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    t.item(name, qty, qty * 100, v);
}

// The bounds are variants so that a test can pass numbers or text such as "9.5". The two "K1"
// arguments are the port, which picks the rows and the number series, and the printer.
bool kds(render::TicketRenderer& w, QString& mark, const QVariant& begin = 1, const QVariant& end = 100,
         const QString& name = QStringLiteral("牛肉麵")) {
    return w.PrintKDSitem(name, begin, end, QStringLiteral("K1"), QStringLiteral("K1"), QStringLiteral("Y"),
                          QStringLiteral("Y"), mark);
}

QStringList cells(const TicketWorld& t) {
    QStringList out;
    for (const QString& l : t.lines())
        if (l.startsWith(QStringLiteral("cell "))) out << l.mid(5);
    return out;
}

// KSMark of every row, in RNo order.
QString marks() {
    // The order matters because a row is known only by its position in the joined text. An
    // unmarked row leaves an empty field.
    db::Recordset rs = requireCN().query("SELECT KSMark FROM ORDERI ORDER BY RNo");
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).text();
    return out.join(u',');
}

class KdsOnEachKind : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

TEST_P(KdsOnEachKind, TheWindowGathersAndMarksOnlyItsRows) {
    TicketWorld t(GetParam());
    kdsItem(t, "牛肉麵", 1);                                        // 1 in
    kdsItem(t, "牛肉麵", 0);                                        // 2 quantity 0
    kdsItem(t, "牛肉麵", -1);                                       // 3 a return
    kdsItem(t, "牛肉麵", 1, {{"KSMark", "0007"}});                  // 4 already on a strip
    kdsItem(t, "牛肉麵", 1, {{"UpdDate", "2024-03-15 12:05:00"}});  // 5 changed since
    kdsItem(t, "牛肉麵", 2, {{"KSMark", ""}});                      // 6 in
    kdsItem(t, "牛肉麵", 1, {{"KPort", "K2"}});                     // 7 another port
    kdsItem(t, "牛肉麵", 1, {{"OPDate", "2024-03-15"}});            // 8 closed
    kdsItem(t, "滷蛋", 1);                                          // 9 another item
    kdsItem(t, "牛肉麵", 1);                                        // 10 outside the range
    QString mark = "before";
    // 9.5 lies between two row numbers, so row 9 is inside the range and row 10 outside it. Row 9
    // then stays off the strip only because of its name.
    ASSERT_TRUE(kds(*t.w, mark, "1", "9.5"));
    EXPECT_EQ(mark, "0001");
    // Rows 1 and 6 are the same variant and join into one line, 1 + 2 = 3. A NULL mark and an
    // empty one both count as unmarked.
    EXPECT_EQ(cells(t), (QStringList{"        品名|數量", "[1]牛肉麵|3"}));
    // Ten fields for ten rows: only the first and sixth get the new mark, and the fourth keeps its
    // 0007.
    EXPECT_EQ(marks(), "0001,,,0007,,0001,,,,");
    EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), "K1/20240315");
    // The strip's number goes to the mark and leaves the renderer's ticket number alone.
    EXPECT_EQ(t.w->KPortSlipNo(), 0);
    EXPECT_EQ(t.errorLog(), "");

    // The marked rows are no longer in any window; a held "^" name never is,
    // nor a taste of 0 or NULL: a KDS strip lists positive quantities only.
    kdsItem(t, "^牛肉麵", 1);
    kdsItem(t, "去冰", 0, {{"ItemType", "T1"}});
    kdsItem(t, "去冰", 0, {{"ItemType", "T1"}, {"Qty", QVariant()}});
    mark = "kept";
    // The range has to stop at 9 here. Row 10 is still open and unmarked, so a range up to 100
    // would print it.
    EXPECT_TRUE(kds(*t.w, mark, 1, 9));
    EXPECT_TRUE(kds(*t.w, mark, 1, 100, "^牛肉麵"));
    EXPECT_TRUE(kds(*t.w, mark, 1, 100, "去冰"));
    // An empty window is a success that prints nothing: the call returns true, but the caller's
    // mark keeps its old text.
    EXPECT_EQ(mark, "kept");
    EXPECT_EQ(t.jobCount(), 1);
    // Still 2 after four calls, so the three empty windows drew no number.
    EXPECT_EQ(t.value("SELECT NoNext FROM xxNO"), "2");
}

TEST_P(KdsOnEachKind, VariantsAndDeductions) {
    TicketWorld t(GetParam());
    t.w->setKPortFORM("ORDER");
    // A DelMark of "1" takes one piece off its group, while the "F" below takes off none. The
    // first two rows share remark and service type and become 2 + 1 - 1 = 2, with the amount left
    // at 300.
    kdsItem(t, "牛肉麵", 2, {{"Remark", "小辣"}, {"DelMark", "1"}});
    kdsItem(t, "牛肉麵", 1, {{"Remark", "小辣"}, {"DelMark", "F"}});
    kdsItem(t, "牛肉麵", 3, {{"Remark", "小辣"}, {"PriceCap", "大"}});  // shares the remark, deducts nothing
    // NULL and "" fall into one group for both Remark and ServType, so these two rows print as one
    // line without a service prefix: 1 + 1 - 1 = 1, amount 200.
    kdsItem(t, "牛肉麵", 1, {{"Remark", kNull}, {"ServType", ""}});
    kdsItem(t, "牛肉麵", 1, {{"Remark", ""}, {"ServType", kNull}, {"DelMark", "1"}});
    QString mark;
    ASSERT_TRUE(kds(*t.w, mark));
    EXPECT_EQ(cells(t), (QStringList{"      品名|數量|金額", "牛肉麵|1|200", "[1]牛肉麵 [小辣]|2|300",
                                     "[1]牛肉麵-大 [小辣]|3|300"}));
    // The total is taken before deductions: 2 + 1 + 3 + 1 + 1 = 8, although the printed quantities
    // add up to 6.
    EXPECT_TRUE(t.dump().contains("\"  <2024/03/15> 共8項\""));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KdsOnEachKind, ::testing::ValuesIn(allDbKinds()), dbKindName);

// A KDS strip whose number draw loses the connection prints nothing and
// marks nothing (never "0000"); once the connection is back it prints under
// a real number.
TEST(KdsStrip, ANumberDrawThatLosesTheConnectionPrintsNothing) {
    KP_REQUIRE_DB_KIND(DbKind::PostgreSQL);
    TicketWorld t(DbKind::PostgreSQL);
    kdsItem(t, "牛肉麵", 1);
    // These statements must run before the strip, since they act on the first draw from series K1.
    for (const QString& sql : connectionLostAtFirstDraw(QStringLiteral("K1"))) t.exec(sql);
    QString mark = "before";
    EXPECT_FALSE(kds(*t.w, mark));
    // Makes sure the strip failed because of the lost connection; the rest of the test means
    // nothing otherwise.
    ASSERT_TRUE(requireCN().lost());
    EXPECT_EQ(mark, "before");
    EXPECT_EQ(t.jobCount(), 0);
    requireCN().reopen();
    EXPECT_TRUE(kds(*t.w, mark));
    // Still the first number, so the failed draw used none up.
    EXPECT_EQ(mark, "0001");
    EXPECT_EQ(marks(), "0001");
    EXPECT_EQ(t.jobCount(), 1);
}

TEST(KdsStrip, Names) {
    struct Case {
        const char* what;
        QString layout, cap, serv, remark;
        double price;
        QStringList cells;
    };
    const Case cases[] = {
        {"plain", "", "", "", "", 120, {"牛肉麵", "2"}},
        {"market price", "", "時價", "", "", 120, {"牛肉麵-時價(120)", "2"}},
        {"remark and service type", "", "大", "外", "小辣", 120, {"[外]牛肉麵-大 [小辣]", "2"}},
        {"quantity first, set", "KPAlertQty", "SET", "", "", 120, {"2 *", "牛肉麵-SET"}},
        {"order layout", "ORDER", "", "", "", 120, {"牛肉麵", "2", "240"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last numbers are quantity 3, amount 240 and deduction 1. Each case therefore shows 3
        // - 1 = 2 as its quantity, and the order layout prints the amount undiminished.
        render::KdsVariant v{"牛肉麵", "IT", "HOT", c.cap, c.serv, c.remark, c.price, 3, 240, 1};
        EXPECT_EQ(render::kdsRowCells(v, c.layout), c.cells);
    }
}

TEST(KdsStrip, HeadAndMinimumLength) {
    for (const int minLen : {0, 5000}) {
        SCOPED_TRACE(minLen);
        TicketWorld t;
        t.param("KPSlipMinLen", QString::number(minLen));
        // Set before the row is added so that the row belongs to this port. The printer stays K1,
        // which shows that port and printer are separate arguments.
        t.kPort = "KITCH5";
        kdsItem(t, "牛肉麵", 1);
        QString mark;
        ASSERT_TRUE(t.w->PrintKDSitem("牛肉麵", 1, 1, "KITCH5", "K1", "", "", mark));
        // A long port name keeps its last four characters, and the date shrinks to six digits
        // behind "KD". Port K1 in the window test keeps its whole name and an eight-digit date.
        EXPECT_EQ(t.value("SELECT NoCode || '/' || NoBy FROM xxNO"), "TCH5/KD240315");
        const QStringList l = t.lines();
        EXPECT_EQ(l.mid(1, 3), (QStringList{"black KITCH5  0001", "black  印單時間:14:05:09", "line"}));
        EXPECT_TRUE(t.dump().startsWith("title \".KDS菜條號: 0001\""));
        // The height is the second number of the page size in the dump. If the pattern found
        // nothing, the height would be 0 and the 5000 case would fail.
        static const QRegularExpression page("page 1 \\d+x(\\d+)");
        const int height = page.match(t.dump()).captured(1).toInt();
        // Checks both directions: the setting stretches the page to at least 5000, and without it
        // the same strip is shorter.
        EXPECT_EQ(height >= 5000, minLen == 5000) << height;
    }
}

// Folder printers that run a hook when a document is submitted, or refuse it.
class HookedSpooler final : public spool::Spooler {
public:
    // Keeps only a reference, so the inner spooler has to outlive this object.
    explicit HookedSpooler(spool::FolderSpooler& inner) : inner_(inner) {}
    QStringList printers() const override { return inner_.printers(); }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs w) const override { return inner_.jobs(p, w); }
    int submitDocument(const QString& p, const QString& t, const QByteArray& b) override {
        // The hook runs before the refusal, so the extra row is in the table even when the strip
        // is refused.
        if (onSubmit) onSubmit();
        if (refuse) throw Error(err::PrinterError, QStringLiteral("refused"));
        return inner_.submitDocument(p, t, b);
    }
    int submitRaw(const QString& p, const QString& t, const QByteArray& b) override { return inner_.submitRaw(p, t, b); }
    std::function<void()> onSubmit;
    bool refuse = false;

private:
    spool::FolderSpooler& inner_;
};

TEST(KdsStrip, MarksExactlyTheRowsItReadAndNothingAfterAFailure) {
    struct Case {
        const char* what;
        bool refuse;        // the strip cannot be submitted
        bool breakMark;     // the mark UPDATE fails
        bool result;
        QString mark;       // what pvKSMark holds afterwards
        QString rowMarks;
        QString logLine;
    };
    // The strip marks the rows it read, not the range again: the late row falls within 1-100 yet
    // stays unmarked. A refused strip leaves the caller's mark alone. When only the marking fails
    // the paper is already out, so the caller still gets 0001, but the result is false and the log
    // names the rows to mark.
    const Case cases[] = {
        {"a row joins while printing", false, false, true, "0001", "0001,", ""},
        {"the strip is refused", true, false, false, "before", ",", ""},
        {"the mark fails", false, true, false, "0001", ",", "KDS菜條標記失敗:牛肉麵 RNo:1-100 菜條號:0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketWorld t;
        kdsItem(t, "牛肉麵", 1);
        HookedSpooler hooked(*t.spooler);
        render::TicketRenderer w(hooked, printdoc::PrinterProfiles(t.env.path("none.ini")));
        // Wrapping through the world's layout checker puts this second renderer's pages under the
        // same check as those of t.w.
        w.vsp().setBackend(printdoc::OutputKind::Pdf, t.layout->around(std::make_shared<printdoc::RecordingBackend>()));
        hooked.refuse = c.refuse;
        hooked.onSubmit = [&] {
            kdsItem(t, "牛肉麵", 1);
            // Created only once the strip is being submitted, so reading and printing succeed and
            // the mark is the first thing to fail.
            if (c.breakMark) t.exec("CREATE TRIGGER nomark BEFORE UPDATE ON ORDERI BEGIN SELECT RAISE(ABORT, 'no'); END");
        };
        QString mark = "before";
        EXPECT_EQ(kds(w, mark), c.result);
        EXPECT_EQ(mark, c.mark);
        EXPECT_EQ(marks(), c.rowMarks);
        EXPECT_FALSE(w.vsp().IsDocOpen());
        EXPECT_EQ(t.errorLog().contains("處理程序: (PrintKDSitem)"), !c.result);
        EXPECT_EQ(t.textLog().contains(c.logLine), true) << t.textLog().toStdString();
    }
}

TEST(KdsStrip, RefusalsAndNestedCalls) {
    TicketWorld t;
    kdsItem(t, "牛肉麵", 1);
    QString mark = "kept";
    EXPECT_FALSE(t.w->PrintKDSitem("牛肉麵", 1, 9, "K1", "K9", "", "", mark));
    EXPECT_TRUE(t.textLog().endsWith("廚房印表機尚未安裝(pvPrinter), 無法列印:K9\r\n"));

    // A strip asked for while a ticket prints is refused; the ticket goes on.
    t.header();
    // Starts as true, so that false afterwards proves the hook ran and the strip was refused.
    bool inner = true;
    t.env.clock.onDoEvents = [&] { inner = kds(*t.w, mark); };
    ASSERT_TRUE(t.w->PrintListItem(t.orderPID, t.orderTime, t.kPort, "K1", "Y", "N", false));
    // Cleared before the next strip, which could otherwise set off the hook and nest another call.
    t.env.clock.onDoEvents = nullptr;
    EXPECT_FALSE(inner);
    EXPECT_EQ(mark, "kept");
    EXPECT_TRUE(t.errorLog().contains("處理程序: (PrintKDSitem)"));
    EXPECT_EQ(marks(), "");

    // The window cannot be read: not "nothing to print".
    t.exec("DROP TABLE ORDERI");
    // An empty window returns true, so false is what tells the caller that the rows could not be
    // read.
    EXPECT_FALSE(kds(*t.w, mark));
    EXPECT_EQ(mark, "kept");
}

}  // namespace
}  // namespace kp::test
