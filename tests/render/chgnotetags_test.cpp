// The table-change notice and the portion table tags on folder printers
// with the recording back end.

#include "checklistlines.h"
#include "ticketworld.h"

#include "platform/core/error.h"
#include "platform/printdoc/recording.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::styledLines;
using kp::test::TicketWorld;

namespace {

bool notice(TicketWorld& t, const QString& printer, const QString& from = "A5", const QString& to = "B2",
            const QString& note = "兩桌併一桌") {
    return t.w->PrintChgNote(printer, from, to, note);
}

// Fails the document it is given as its `failAt`-th, records the others.
class FailingBackend final : public printdoc::Backend {
public:
    explicit FailingBackend(int failAt) : failAt_(failAt) {}
    QByteArray render(const printdoc::Document& doc) const override {
        if (++count_ == failAt_) throw Error(err::PrinterError, QStringLiteral("paper out"));
        return printdoc::dumpDocument(doc).toUtf8();
    }

private:
    int failAt_;
    mutable int count_ = 0;
};

bool tags(TicketWorld& t, const QString& pid, const QString& printer = "K1") {
    return t.w->PrintKListKorvel(pid, t.orderTime, printer);
}

void portion(TicketWorld& t, const QString& name, double qty, const QVariantMap& overrides = {}) {
    QVariantMap v{{"RefKPType", "KHOT"}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    t.item(name, qty, qty * 100, v);
}

}  // namespace

TEST(TableChangeNotice, PrintsItsFiveLines) {
    TicketWorld t;
    t.registry("chkNoBell", "Y");
    ASSERT_TRUE(notice(t, "K1"));
    EXPECT_EQ(styledLines(t.dump()), (QStringList{"black Arial 14     <換桌通知>", "black Arial 18 bold  A5.",
                                                  "black Arial 18 bold      轉到: B2", "black Arial 12 bold 兩桌併一桌",
                                                  "black Arial 10 [2024/03/07 14:05]"}));
    EXPECT_TRUE(t.dump().contains(QRegularExpression("text 500,300 .*<換桌通知>")));

    // Empty names and note still print their lines.
    ASSERT_TRUE(notice(t, "K1", "", "", ""));
    const QStringList lines = t.lines();
    EXPECT_TRUE(lines.contains("black  .")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("black      轉到: "));
    EXPECT_EQ(t.jobCount("K1"), 2);
}

// The notice's own bell rule; the renderer's bell flag stays as it was, and
// the events are pumped after the document has ended and the renderer is
// free.
TEST(TableChangeNotice, BellRule) {
    struct Case {
        QString noBell, printer;
        bool buzzer;
    } cases[] = {
        {"Y", "CPrinter", false}, {"Y", "cprinter", false}, {"y", "CPrinter", false},
        {"y", "cprinter", true},  {"", "CPrinter", false},  {"", "cprinter", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.noBell + "/" + c.printer).toStdString());
        TicketWorld t;
        QDir().mkpath(t.env.path("printers/cprinter"));
        if (!c.noBell.isEmpty()) t.registry("chkNoBell", c.noBell);
        t.header();
        t.item("牛肉麵", 1, 120);
        bool ticketInPump = false;
        t.env.clock.onDoEvents = [&] {
            t.env.clock.onDoEvents = nullptr;
            ticketInPump = t.print();
        };
        t.w->job().KPortBellDone = false;
        ASSERT_TRUE(notice(t, c.printer));
        EXPECT_EQ(t.jobDumps(c.printer).first().contains("\nbuzzer"), c.buzzer);
        EXPECT_EQ(ticketInPump, c.buzzer) << "a pump only after the buzzer, with the window free";
        if (!c.buzzer) {
            EXPECT_FALSE(t.w->job().KPortBellDone) << "the window's flag is not the notice's";
        }
    }
}

// After a ticket that sounded the buzzer the control holds the device font
// "control": the notice's text is Arial and black all the same.
TEST(TableChangeNotice, AfterATicketThatSoundedTheBuzzer) {
    TicketWorld t;
    t.header();
    t.item("牛肉麵", 1, 120);
    ASSERT_TRUE(t.print());
    ASSERT_TRUE(t.dump().contains("\nbuzzer"));
    ASSERT_EQ(t.w->vsp().FontName(), "control");
    ASSERT_TRUE(notice(t, "K2"));
    EXPECT_TRUE(styledLines(t.dump()).first().startsWith("black Arial 14 "));
}

TEST(TableChangeNotice, AnUnknownPrinterIsAnErrorRecord) {
    for (const QString& printer : {QString(), QStringLiteral("K9")}) {
        TicketWorld t;
        EXPECT_FALSE(notice(t, printer));
        EXPECT_TRUE(t.errorLog().contains("(PrintChgNote)"));
        EXPECT_TRUE(t.env.notifier.boxes.empty());
        EXPECT_EQ(t.w->vsp().document(), nullptr);
        EXPECT_FALSE(t.w->vsp().IsDocOpen());
    }
}

// Each tag: a rule 50 below the top from the left to 3600, the table code
// 200 below it, 15 point bold, four blanks before it.
TEST(PortionTags, TableCodes) {
    struct Case {
        QString pid, code;
    } cases[] = {{"A12-3", "A12"}, {"12-3-1", "12"}, {"A12", "A12"}, {"-3", "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid.toStdString());
        TicketWorld t;
        portion(t, "牛肉麵", 1, {{"OrderPID", c.pid}});
        ASSERT_TRUE(tags(t, c.pid));
        ASSERT_EQ(t.jobCount(), 1);
        const QString tag = t.jobDumps().first();
        EXPECT_TRUE(tag.contains("line 0,50 3600,50")) << tag.toStdString();
        EXPECT_TRUE(tag.contains(QRegularExpression("text 0,250 \\S+ \"Arial\" 15 bold black \"    " +
                                                    QRegularExpression::escape(c.code) + "\"")))
            << tag.toStdString();
    }
}

// The count is the round's quantity of the kitchen departments: returns
// count against it, the whole part is printed, one job per tag.
TEST(PortionTags, OneJobPerPortion) {
    struct Case {
        std::vector<double> qty;
        int tags;
    } cases[] = {{{3, -1}, 2}, {{1, -3}, 0}, {{2.5}, 2}, {{}, 0}};
    for (const Case& c : cases) {
        TicketWorld t;
        for (double q : c.qty) portion(t, "牛肉麵", q);
        // Rows that are no portions of this round.
        portion(t, "炒飯", 5, {{"RefKPType", "AK"}});
        portion(t, "炒麵", 5, {{"KPort", "補單"}});
        portion(t, "^備註", 5);
        portion(t, "湯", 5, {{"OPDate", "2024-03-15"}});
        portion(t, "粥", 5, {{"OrderTime", "12:30:00"}});
        portion(t, "飯", 5, {{"OrderPID", "A6-0001"}});
        EXPECT_TRUE(tags(t, t.orderPID));
        EXPECT_EQ(t.jobCount(), c.tags);
    }
}

// A tag that fails: the ones printed before stay, the rest are not
// printed, and the error is recorded without a box.
TEST(PortionTags, AnErrorOnTheSecondTag) {
    TicketWorld t;
    t.w->vsp().setBackend(printdoc::OutputKind::Pdf, std::make_shared<FailingBackend>(2));
    t.w->vsp().setBackend(printdoc::OutputKind::EscPos, std::make_shared<FailingBackend>(2));
    portion(t, "牛肉麵", 3);
    EXPECT_FALSE(tags(t, t.orderPID));
    EXPECT_EQ(t.jobCount(), 1);
    EXPECT_TRUE(t.errorLog().contains("(frmTMSlip_PrintKListKorvel)"));
    EXPECT_TRUE(t.env.notifier.boxes.empty());
    EXPECT_FALSE(t.w->vsp().IsDocOpen());

    EXPECT_FALSE(tags(t, t.orderPID, "K9")) << "an unknown printer";
    EXPECT_EQ(t.jobCount(), 1);
}
