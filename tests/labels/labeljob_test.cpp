// The label job of a label port over a real label renderer on the folder
// printer "L1" (recording back end): what it hands each renderer, its
// numbers and marks, its filters and bell, and its failures.

#include "labelworld.h"

#include "foundation/globals.h"
#include "labels/labeljob.h"
#include "platform/core/error.h"
#include "platform/db/support/outage.h"
#include "platform/os/stopsignals.h"
#include "platform/printdoc/recording.h"
#include "platform/spool/spooler.h"
#include "render/strips/striprow.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace kp::labels {
namespace {

// Records each label as "label number|unit|running number|total|add-on
// text|add-on amount|item".
class RecordingDrawer final : public LabelDrawer {
public:
    bool draws(const QString&) const override { return true; }
    std::vector<qint64> draw(const LabelDraw& l) override {
        const LabelCall& c = l.call;
        labels << QStringList{c.pvPrintSNo,
                              QString::number(c.pvSplitCount),
                              QString::number(c.pvPrintQty),
                              QString::number(c.pvTotalQty),
                              l.addOnText,
                              QString::number(l.addOnAmount),
                              render::readStripRow(l.pRST).ItemName}
                      .join(u'|');
        if (during) during();
        return {};
    }
    QStringList labels;
    std::function<void()> during;
};

// The open order header of `pid`.
void header(test::LabelWorld& w, const QString& pid = QStringLiteral("A5-0031")) {
    w.exec(QStringLiteral("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES (?, 'A12', 1, 4, '')"),
           {pid});
}

// The round A5-0031 12:00:00 of port "L1" on `printer`.
bool printRound(test::LabelWorld& w, LabelDrawer& d, const QString& printer = QStringLiteral("L1"),
                const QString& kpMark = {}, const QString& type = QStringLiteral("WINP35")) {
    return w.w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"), printer, kpMark,
                           type, d);
}

class LabelJobTest : public ::testing::Test {
protected:
    LabelJobTest() { header(world); }
    bool print() { return printRound(world, drawer); }
    // Files that reached a printer folder.
    QStringList jobs(const QString& printer = QStringLiteral("L1")) {
        return QDir(world.env.path(QStringLiteral("printers/") + printer))
            .entryList({QStringLiteral("*.pdf"), QStringLiteral("*.prn")}, QDir::Files);
    }
    int pages() { return world.w->vsp().document() ? int(world.w->vsp().document()->pages.size()) : 0; }
    QString count(const QString& sql) { return world.value(sql); }

    test::LabelWorld world;
    RecordingDrawer drawer;
};

TEST_F(LabelJobTest, OneLabelPerItemOrUnitNumberedWithAddOnsFolded) {
    world.item(QStringLiteral("雞腿飯"), 3, 300, {{"ItemType", "S1"}});
    world.item(QStringLiteral("加蛋"), 3, 30, {{"ItemType", "A1"}, {"Price", 10}});
    world.item(QStringLiteral("去冰"), 2, 0, {{"ItemType", "T1"}, {"Price", 0}, {"Remark", "少冰"}});
    world.item(QStringLiteral("套餐"), 5, 500, {{"ItemType", "PT"}});
    world.item(QStringLiteral("------"), 0, 0);
    world.item(QStringLiteral("退菜"), -1, -80);
    world.item(QStringLiteral("招待"), 0, 0);
    world.item(QStringLiteral("^隱藏"), 1, 0);
    world.item(QStringLiteral("奶茶"), 1, 50, {{"KSMark", "0042"}});
    const QString milkTea = world.value(QStringLiteral("SELECT RNo FROM ORDERI WHERE ItemName = '奶茶'"));

    ASSERT_TRUE(print());

    // Each unit's label has one unit's share: 加蛋 divides evenly among the
    // three, 去冰 does not and shows its whole quantity.
    EXPECT_EQ(drawer.labels, (QStringList{
                                 "0001|1|1|5|加蛋 去冰-少冰*2 |10|雞腿飯",
                                 "0001|2|2|5|加蛋 去冰-少冰*2 |10|雞腿飯",
                                 "0001|3|3|5|加蛋 去冰-少冰*2 |10|雞腿飯",
                                 "0002|0|4|5||0|套餐",
                                 "0003|0|5|5||0|退菜",
                                 "0004|0|6|5||0|招待",
                                 "補0042|0|7|5||0|奶茶",
                             }));
    EXPECT_EQ(pages(), 7);
    EXPECT_EQ(jobs().size(), 2);  // the bell and the labels
    EXPECT_EQ(world.w->KPortSlipNo(), 1);
    EXPECT_EQ(world.w->vsp().document()->title, QStringLiteral(".標籤: "));
    for (const auto& [name, mark] : std::vector<std::pair<QString, QString>>{
             {"雞腿飯", "0001"}, {"加蛋", ""}, {"去冰", ""}, {"套餐", "0002"}, {"------", ""},
             {"退菜", "0003"}, {"招待", "0004"}, {"^隱藏", ""}, {"奶茶", "0042"}})
        EXPECT_EQ(world.mark(name), mark) << name.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM xxAPLOG")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT ProgID || '|' || ActionID || '|' || LogMsg FROM xxAPLOG")),
              QStringLiteral("Galdrum|補印菜條|A5-0031:奶茶(") + milkTea + u')');
    EXPECT_EQ(world.w->KPortMaxRNo(),
              world.value(QStringLiteral("SELECT Max(RNo) FROM ORDERI WHERE ItemName <> '^隱藏'")).toLongLong());
}

// A quantity no kitchen orders gets one label, counts once in the total
// and leaves an error record naming order, item and quantity (a "WINP35"
// label shows none); the round goes on.
TEST_F(LabelJobTest, AQuantityBeyondTheUnitsGetsOneLabel) {
    world.item(QStringLiteral("紅茶"), 1e18, 3e19);
    world.item(QStringLiteral("奶茶"), 2, 100);
    ASSERT_TRUE(print());
    EXPECT_EQ(drawer.labels, (QStringList{"0001|0|1|3||0|紅茶", "0002|1|2|3||0|奶茶", "0002|2|3|3||0|奶茶"}));
    EXPECT_EQ(world.errorLog().count(QStringLiteral("處理程序: (PrintKPort)")), 1);
    EXPECT_TRUE(world.errorLog().contains(QStringLiteral("A5-0031, item 紅茶: quantity 1000000000000000000")))
        << qPrintable(world.errorLog());
}

// The labels are one document. A stop request that comes while it is drawn
// waits for it: every label is submitted and numbered. One overdue before the
// document starts cuts the round: no label, no number, one text-log line.
TEST_F(LabelJobTest, AStopRequestWaitsForTheDocumentOrCutsTheRoundBeforeIt) {
    world.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
    world.item(QStringLiteral("奶茶"), 3, 150);
    os::onStopSignal([] {});
    drawer.during = [] { std::raise(SIGTERM); };
    EXPECT_TRUE(print());
    EXPECT_EQ(drawer.labels.size(), 3);
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_EQ(world.mark(QStringLiteral("奶茶")), QStringLiteral("0001"));

    world.exec(QStringLiteral("UPDATE ORDERI SET KSMark = NULL"));
    drawer.labels.clear();
    ASSERT_TRUE(os::stopRequested());
    world.env.clock.advance(os::kStopGraceMs);
    EXPECT_FALSE(print());
    os::onStopSignal({});
    EXPECT_TRUE(drawer.labels.isEmpty());
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_FALSE(world.w->vsp().IsDocOpen());
    EXPECT_EQ(world.mark(QStringLiteral("奶茶")), QString());
    EXPECT_EQ(world.textLog().count(QStringLiteral("中斷未印完的送廚單")), 1) << qPrintable(world.textLog());
}

// The service continuing a round that no ticket mark marks yet prints no
// label for an item whose label number is stored (it is on paper), nor one
// for the add-on rows it listed, and records no reprint; the operator's
// reprint and a marked round that grows print it as "補".
TEST_F(LabelJobTest, AContinuedRoundPrintsOnlyTheItemsWithoutANumber) {
    world.item(QStringLiteral("奶茶"), 1, 50, {{"KSMark", "0042"}});
    world.item(QStringLiteral("珍珠"), 1, 10, {{"ItemType", "A1"}, {"KSMark", "0042"}});
    world.item(QStringLiteral("紅茶"), 1, 30);
    const struct {
        const char* name;
        bool continues;
        const char* kpMark;
        QStringList labels;
        const char* reprints;
    } cases[] = {
        {"the service continues", true, nullptr, {"0001|0|1|2||0|紅茶"}, "0"},
        {"the operator's reprint", false, nullptr, {"補0042|0|1|2|珍珠 |10|奶茶", "0002|0|2|2||0|紅茶"}, "1"},
        {"a marked round that grows", true, "0007", {"補0042|0|1|2|珍珠 |10|奶茶", "0003|0|2|2||0|紅茶"}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.exec(QStringLiteral("UPDATE ORDERI SET KPMark = ?"), {c.kpMark ? QVariant(QString::fromUtf8(c.kpMark)) : QVariant()});
        world.exec(QStringLiteral("UPDATE ORDERI SET KSMark = NULL WHERE ItemName = '紅茶'"));
        drawer.labels.clear();
        render::RoundResume resume;
        resume.continues = c.continues;
        world.w->setKPortResume(resume);
        EXPECT_TRUE(print());
        EXPECT_EQ(drawer.labels, c.labels);
        EXPECT_EQ(world.mark(QStringLiteral("奶茶")), QStringLiteral("0042"));
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM xxAPLOG")), QString::fromUtf8(c.reprints));
    }
}

// A round stopped after the label of an add-on that opens it goes on with
// exactly the rows that label did not list: the taste after it was on it,
// the cancelled extra after that was not and gets its own return label.
TEST_F(LabelJobTest, AContinuedRoundPrintsTheCancelledExtraTheFirstLabelDidNotList) {
    world.item(QStringLiteral("加辣"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}, {"KSMark", "0042"}});
    world.item(QStringLiteral("少鹽"), 0, 0, {{"ItemType", "T1"}, {"KSMark", "0042"}});
    world.item(QStringLiteral("加蒜"), -1, -5, {{"ItemType", "A1"}, {"Price", 5}});
    render::RoundResume resume;
    resume.continues = true;
    world.w->setKPortResume(resume);
    EXPECT_TRUE(print());
    EXPECT_EQ(drawer.labels, QStringList{"0001|0|1|1||0|加蒜"});
    EXPECT_EQ(world.mark(QStringLiteral("加蒜")), QStringLiteral("0001"));
}

TEST(LabelJob, RunNumberTakesTheTicketsMarkThenTheStoredMarkThenDraws) {
    const struct {
        const char* name;
        QString passed;
        QVariant stored;
        bool breakSeries;
        qint64 slipNo;
        QString label;  // the item's label number
    } cases[] = {
        {"neither: drawn", "", QVariant(), false, 1, "0001"},
        {"the ticket's number", "0017", QVariant(), false, 17, "0001"},
        {"the stored mark", "", "0023", false, 23, "0001"},
        {"both: the ticket's number", "0017", "0023", false, 17, "0001"},
        {"a failed ticket", "9999", QVariant(), false, 9999, "0001"},
        {"a failed draw", "", QVariant(), true, 0, "0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("炒飯"), 1, 100, {{"KPMark", c.stored}});
        if (c.breakSeries) w.exec(QStringLiteral("DROP TABLE xxNO"));
        RecordingDrawer d;
        ASSERT_TRUE(printRound(w, d, QStringLiteral("L1"), c.passed));
        EXPECT_EQ(w.w->KPortSlipNo(), c.slipNo);
        EXPECT_EQ(w.mark(QStringLiteral("炒飯")), c.label);
        EXPECT_EQ(d.labels.size(), 1);
        EXPECT_EQ(w.textLog().contains(QStringLiteral("編號程序錯誤-KPort:L1/NoBy:20241215")), c.breakSeries);
    }
}

TEST(LabelJob, TakeOutFilterLabelsOnlyTakeOutOrdersPortPOAndOrdersWithoutId) {
    const struct {
        const char* name;
        QString setting;
        QString pid;
        QString port;
        bool printed;
    } cases[] = {
        {"dining order", "Y", "A5-0031", "L1", false},
        {"take-out order", "Y", "外帶0031", "L1", true},
        {"delivery order", "Y", "外送0031", "L1", true},
        {"dining order on PO", "Y", "A5-0031", "PO", true},
        {"order without id", "Y", "", "L1", true},
        {"filter off", "N", "A5-0031", "L1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LabelWorld w;
        w.param(QStringLiteral("PrintLabelTakeOut"), c.setting);
        header(w, c.pid);
        w.item(QStringLiteral("炒飯"), 1, 100, {{"OrderPID", c.pid}, {"KPort", c.port}});
        w.w->setKPortSlipNo(55);
        RecordingDrawer d;
        EXPECT_TRUE(w.w->PrintKPort(c.pid, QStringLiteral("12:00:00"), c.port, QStringLiteral("L1"), QString(),
                                    QStringLiteral("L90P35"), d));
        EXPECT_EQ(d.labels.size(), c.printed ? 1 : 0);
        EXPECT_EQ(w.w->KPortSlipNo(), c.printed ? 1 : 0);
        EXPECT_EQ(w.w->KPortMaxRNo() > 0, c.printed);
    }
}

TEST(LabelJob, BellIsOneDrawerPulseUnlessSwitchedOffOrThePrinterCannotTakeIt) {
    const struct {
        const char* name;
        QString noBell;
        QString printer;
        int pulses;
        bool result;
    } cases[] = {
        {"bell", "", "L1", 1, true},
        {"bell switched off", "Y", "L1", 0, true},
        {"any other switch value", "N", "L1", 1, true},
        {"empty printer", "", "", 0, false},
        {"printer not installed", "", "L9", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LabelWorld w;
        w.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), c.noBell);
        header(w);
        w.item(QStringLiteral("炒飯"), 1, 100);
        RecordingDrawer d;
        EXPECT_EQ(printRound(w, d, c.printer, {}, QStringLiteral("WINP40")), c.result);
        const QStringList beeps = QDir(w.env.path(QStringLiteral("printers/L1")))
                                      .entryList({QStringLiteral("*BEEP*")}, QDir::Files);
        EXPECT_EQ(beeps.size(), c.pulses);
        EXPECT_TRUE(w.w->KPortBellDone());
        EXPECT_TRUE(w.env.notifier.boxes.empty()) << "no box holds the service";
        if (!c.result) {
            EXPECT_TRUE(w.textLog().contains(c.printer.isEmpty() ? QStringLiteral("標籤印表機設錯, 無法列印:")
                                                                 : QStringLiteral("標籤印表機未安裝, 無法列印:L9")));
            EXPECT_EQ(w.w->KPortSlipNo(), 1) << "numbered before the printer checks";
            EXPECT_EQ(w.mark(QStringLiteral("炒飯")), QString());
        }
    }
}

// The folder printers, where "L2" is gone by the time the job selects it.
class VanishingPrinter final : public spool::Spooler {
public:
    explicit VanishingPrinter(spool::Spooler& inner) : inner_(inner) {}
    QStringList printers() const override {
        QStringList p = inner_.printers();
        if (calls_++ > 0) p.removeAll(QStringLiteral("L2"));
        return p;
    }
    std::optional<spool::PrinterInfo> printerInfo(const QString& p) const override { return inner_.printerInfo(p); }
    QList<spool::JobInfo> jobs(const QString& p, spool::WhichJobs w) const override { return inner_.jobs(p, w); }
    QString profileText(const QString& p) const override { return inner_.profileText(p); }
    int submitDocument(const QString& p, const QString& t, const QByteArray& b) override {
        return inner_.submitDocument(p, t, b);
    }
    int submitRaw(const QString& p, const QString& t, const QByteArray& b) override { return inner_.submitRaw(p, t, b); }

private:
    spool::Spooler& inner_;
    mutable int calls_ = 0;
};

TEST(LabelJob, FailuresEndTheJobBeforeAnyLabelNumberOrSubmitNothing) {
    const QString round = QStringLiteral("SELECT Count(*) FROM ORDERI WHERE KSMark <> ''");
    const QString drawn = QStringLiteral("SELECT Count(*) FROM xxNO");
    {
        SCOPED_TRACE("no order header");
        test::LabelWorld w;
        w.item(QStringLiteral("炒飯"), 1, 100);
        w.w->setKPortSlipNo(55);
        RecordingDrawer d;
        EXPECT_FALSE(printRound(w, d));
        EXPECT_TRUE(w.textLog().contains(QStringLiteral("無法讀取點單主檔:A5-0031")));
        EXPECT_EQ(w.w->KPortSlipNo(), 55);
        EXPECT_EQ(w.value(drawn), QStringLiteral("0"));
    }
    {
        SCOPED_TRACE("unreadable rows");
        test::LabelWorld w;
        header(w);
        w.exec(QStringLiteral("ALTER TABLE ORDERI RENAME TO ORDERX"));
        w.w->setKPortSlipNo(55);
        RecordingDrawer d;
        EXPECT_FALSE(printRound(w, d));
        EXPECT_EQ(w.w->KPortSlipNo(), 55);
        EXPECT_EQ(w.value(drawn), QStringLiteral("0"));
        EXPECT_TRUE(w.errorLog().contains(QStringLiteral("(PrintKPort)")));
    }
    const struct {
        const char* name;
        std::function<void(test::LabelWorld&)> breakIt;
        bool result;
        int marked;  // item rows given a label number
    } cases[] = {
        {"document already open: StartDoc refused", [](test::LabelWorld& w) { w.begin(); }, false, 0},
        // Labels that never reached the printer leave no number behind.
        {"EndDoc cannot submit",
         [](test::LabelWorld& w) { w.w->vsp().setBackend(printdoc::OutputKind::Pdf, nullptr); }, false, 0},
        {"separators only",
         [](test::LabelWorld& w) {
             w.exec(QStringLiteral("UPDATE ORDERI SET ItemName = '------'"));
             w.item(QStringLiteral("---"), 1, 0);
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LabelWorld w;
        w.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
        header(w);
        w.item(QStringLiteral("炒飯"), 1, 100);
        c.breakIt(w);
        const int before = int(QDir(w.env.path(QStringLiteral("printers/L1"))).entryList(QDir::Files).size());
        RecordingDrawer d;
        EXPECT_EQ(printRound(w, d), c.result);
        EXPECT_EQ(QDir(w.env.path(QStringLiteral("printers/L1"))).entryList(QDir::Files).size(), before);
        EXPECT_EQ(w.value(round), QString::number(c.marked));
    }
}

// The database goes away between two labels: the next label number cannot
// be drawn, so the job stops, submits nothing and stores no number; its
// caller keeps the round for the connection. The outage leaves one record.
TEST(LabelJob, ANumberThatCannotBeDrawnWithoutTheDatabaseStopsTheJob) {
    KP_REQUIRE_DB_KIND(test::DbKind::PostgreSQL);
    test::LabelWorld w(test::DbKind::PostgreSQL);
    w.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
    header(w);
    w.item(QStringLiteral("炒飯"), 1, 100);
    w.item(QStringLiteral("湯"), 1, 50);
    test::DatabaseOutage outage(w.db->connString());
    const qint64 service = w.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    RecordingDrawer d;
    d.during = [&] {
        if (d.labels.size() == 1) outage.begin(service);
    };
    EXPECT_FALSE(printRound(w, d));
    EXPECT_EQ(d.labels.size(), 1);
    EXPECT_FALSE(w.w->vsp().IsDocOpen());
    EXPECT_TRUE(QDir(w.env.path(QStringLiteral("printers/L1"))).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    outage.end();
    gCN->reopen();
    EXPECT_EQ(w.value(QStringLiteral("SELECT count(*) FROM ORDERI WHERE KSMark <> ''")), QStringLiteral("0"));
    EXPECT_EQ(w.errorLog().count(QStringLiteral("**記錄時間")), 1) << qPrintable(w.errorLog());
}

TEST_F(LabelJobTest, APrinterThatCannotBeSelectedGetsNoLabelsAndNoNumbers) {
    test::writeBytes(world.env.path(QStringLiteral("printers/L2/profile")), "kind=label\n");
    VanishingPrinter spooler(*world.spooler);
    LabelRenderer w(spooler, printdoc::PrinterProfiles(world.env.path(QStringLiteral("profiles.ini"))));
    world.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
    world.item(QStringLiteral("炒飯"), 1, 100);
    EXPECT_FALSE(w.PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                              QStringLiteral("L2"), QString(), QStringLiteral("WINP35"), drawer));
    EXPECT_EQ(w.KPortSlipNo(), 1) << "numbered before the printer was selected";
    EXPECT_TRUE(drawer.labels.isEmpty());
    EXPECT_EQ(world.mark(QStringLiteral("炒飯")), QString());
    EXPECT_TRUE(jobs(QStringLiteral("L2")).isEmpty());
}

TEST_F(LabelJobTest, AJobArrivingWhileOneRunsIsRefusedAndTheRunningJobGoesOn) {
    world.item(QStringLiteral("炒飯"), 2, 200);
    bool nested = true;
    drawer.during = [&] {
        if (drawer.labels.size() != 1) return;
        QString mark;
        nested = world.w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                                     QStringLiteral("L1"), mark, QStringLiteral("WINP35"));
    };
    ASSERT_TRUE(print());
    EXPECT_FALSE(nested);
    EXPECT_EQ(drawer.labels.size(), 2);
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(world.w->KPortSlipNo(), 1);
    EXPECT_GT(world.w->KPortMaxRNo(), 0);
    EXPECT_TRUE(world.errorLog().contains(QStringLiteral("A label job is already running")));
}

// The label renderer's own designs draw the labels; a port type without a label
// design prints no blank labels: the job fails and submits nothing.
TEST_F(LabelJobTest, TheWindowDrawsEachLabelInThePortsDesign) {
    world.item(QStringLiteral("炒飯"), 2, 200);
    for (const char* type : {"WINP35", "L90P35", "WINP40", "EPSONTM"}) {
        SCOPED_TRACE(type);
        const bool designed = QLatin1String(type) != QLatin1String("EPSONTM");
        const int before = int(jobs().size());
        QString mark;
        EXPECT_EQ(world.w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                                      QStringLiteral("L1"), mark, QString::fromLatin1(type)),
                  designed);
        EXPECT_FALSE(world.w->vsp().IsDocOpen());
        if (!designed) {
            EXPECT_EQ(jobs().size(), before + 1);  // the bell only
            EXPECT_TRUE(world.errorLog().contains(QStringLiteral("No label design for printer type \"EPSONTM\"")));
            continue;
        }
        const printdoc::Document* doc = world.w->vsp().document();
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), 2u);
        bool drawn = false;
        for (const printdoc::Element& e : doc->pages.back().elements)
            if (const auto* t = std::get_if<printdoc::TextRun>(&e); t && t->text.contains(QStringLiteral("炒飯")))
                drawn = true;
        EXPECT_TRUE(drawn);
    }
}

// The texts of a label page run together, blanks left out.
QString pageText(const printdoc::Page& page) {
    QString out;
    for (const printdoc::Element& e : page.elements)
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) out += t->text;
    return out.remove(u' ');
}

// Prints the round on "L1" in the port type's design, 50 x 35 mm stock
// unless told.
const printdoc::Document* printOnStock(test::LabelWorld& w, const char* type, int width = 2835, int height = 1984) {
    w.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
    w.useStock(width, height);
    QString mark;
    if (!w.w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                         QStringLiteral("L1"), mark, QString::fromLatin1(type)))
        return nullptr;
    return w.w->vsp().document();
}

// Unit labels share each add-on among the cups: 1, 4 and 6 over three give
// 1/0/0, 2/1/1 and 2/2/2; a taste goes on every cup, an add-on of a
// quantity that is not whole with the first cup as ordered. On "WINP35"
// each cup's amount counts what it gets, so the three add up to the order
// (29 × 3 + 10 + 4 × 5 + 6 × 3 + 0.5 × 2 = 136). The listed rows get the
// item's number on "L90P35" and "WINP40", none on "WINP35".
TEST(LabelJob, UnitLabelsShareTheAddOnsAmongTheUnits) {
    const struct {
        const char* type;
        std::vector<QString> labels;  // how each cup's page ends, blanks left out
        QString addOnMarks;
    } cases[] = {
        {"L90P35",
         {"紅茶$29/加布丁/加奶蓋*2/加椰果*2/去冰/加糖", "紅茶$29/加奶蓋/加椰果*2/去冰", "紅茶$29/加奶蓋/加椰果*2/去冰"},
         "0001 0001 0001 0001 0001"},
        {"WINP40",
         {"紅茶$29/加布丁/加奶蓋*2/加椰果*2/去冰/加糖", "紅茶$29/加奶蓋/加椰果*2/去冰", "紅茶$29/加奶蓋/加椰果*2/去冰"},
         "0001 0001 0001 0001 0001"},
        {"WINP35",
         {"紅茶[加布丁加奶蓋*2加椰果*2去冰加糖]$56[A12-007]", "紅茶[加奶蓋加椰果*2去冰]$40[A12-007]",
          "紅茶[加奶蓋加椰果*2去冰]$40[A12-007]"},
         "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("紅茶"), 3, 87, {{"Price", 29}});
        w.item(QStringLiteral("加布丁"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
        w.item(QStringLiteral("加奶蓋"), 4, 20, {{"ItemType", "AN"}, {"Price", 5}});
        w.item(QStringLiteral("加椰果"), 6, 18, {{"ItemType", "A1"}, {"Price", 3}});
        w.item(QStringLiteral("去冰"), 1, 0, {{"ItemType", "T1"}, {"Price", 0}});
        w.item(QStringLiteral("加糖"), 0.5, 1, {{"ItemType", "A1"}, {"Price", 2}});
        const printdoc::Document* doc = printOnStock(w, c.type);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), c.labels.size());
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_TRUE(pageText(doc->pages[i]).endsWith(c.labels[i])) << pageText(doc->pages[i]).toStdString();
        EXPECT_EQ(w.mark(QStringLiteral("紅茶")), QStringLiteral("0001"));
        QStringList marks;
        for (const char* a : {"加布丁", "加奶蓋", "加椰果", "去冰", "加糖"}) marks << w.mark(QString::fromUtf8(a));
        EXPECT_EQ(marks.join(u' '), c.addOnMarks);
    }
}

// On unit labels a taste goes on every cup whatever its quantity (a POS
// often leaves it empty), divided only when it is a positive multiple of the
// cups, and an add-on of a quantity that is not a whole positive number on
// the first cup only; both written as the ticket writes them. The row gets
// the item's number on "L90P35" and "WINP40", none on "WINP35".
TEST(LabelJob, UnitLabelsListTastesOfAnyQuantityAndOddAddOnsOnTheFirstCup) {
    const struct {
        const char* name;
        QString itemName;
        QString type;
        QVariant qty;
        QStringList listings;  // what each cup lists of the row
    } cases[] = {
        {"taste of 0", "去冰", "T1", 0, {"去冰", "去冰", "去冰"}},
        {"taste of NULL", "去冰", "T1", QVariant(), {"去冰", "去冰", "去冰"}},
        {"taste of \"\"", "去冰", "T1", "", {"去冰", "去冰", "去冰"}},
        {"taste of 3", "去冰", "T1", 3, {"去冰", "去冰", "去冰"}},
        {"taste of 2", "去冰", "T1", 2, {"去冰*2", "去冰*2", "去冰*2"}},
        {"taste TN of NULL", "去冰", "TN", QVariant(), {"去冰", "去冰", "去冰"}},
        {"taste TN of 2", "去冰", "TN", 2, {"去冰*2", "去冰*2", "去冰*2"}},
        {"add-on of 0", "加蛋", "A1", 0, {"加蛋", "", ""}},
        {"add-on of NULL", "加蛋", "A1", QVariant(), {"加蛋", "", ""}},
        {"add-on of -1", "加蛋", "A1", -1, {"加蛋", "", ""}},
        {"add-on of 0.5", "加蛋", "A1", 0.5, {"加蛋", "", ""}},
        {"add-on of 2.5", "加蛋", "A1", 2.5, {"加蛋*2.5", "", ""}},
    };
    // How a cup's page ends, blanks left out.
    const auto ending = [](const QString& type, const QString& listed) {
        if (type == "WINP35") return "紅茶" + (listed.isEmpty() ? QString() : '[' + listed + ']') + "$29[A12-007]";
        return "紅茶$29" + (listed.isEmpty() ? QString() : '/' + listed);
    };
    for (const auto& c : cases) {
        for (const QString type : {"L90P35", "WINP40", "WINP35"}) {
            SCOPED_TRACE(std::string(c.name) + ' ' + type.toStdString());
            test::LabelWorld w;
            header(w);
            w.item(QStringLiteral("紅茶"), 3, 87, {{"Price", 29}});
            w.item(c.itemName, 0, 0, {{"ItemType", c.type}, {"Qty", c.qty}, {"Price", 0}});
            const printdoc::Document* doc = printOnStock(w, type.toLatin1().constData());
            ASSERT_NE(doc, nullptr);
            ASSERT_EQ(doc->pages.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                const QString page = pageText(doc->pages[i]);
                EXPECT_TRUE(page.endsWith(ending(type, c.listings[int(i)]))) << page.toStdString();
            }
            EXPECT_EQ(w.mark(c.itemName), QString(type == "WINP35" ? "" : "0001"));
        }
    }
}

// A "WINP35" unit amount is summed in cents and rounded half away from
// zero: 10.2 + 3 × 3.3 / 3 = 13.50 prints 14. A quantity of 2.5 gets two
// labels that count "1/2" and "2/2", its add-ons shared over the two and
// the half cup's price on the first.
TEST(LabelJob, AUnitAmountRoundsItsDecimalHalfAndAFractionalQuantityCountsItsLabels) {
    {
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("紅茶"), 3, 30.6, {{"Price", 10.2}});
        w.item(QStringLiteral("加奶蓋"), 3, 9.9, {{"ItemType", "A1"}, {"Price", 3.3}});
        const printdoc::Document* doc = printOnStock(w, "WINP35");
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), 3u);
        for (const printdoc::Page& page : doc->pages) EXPECT_TRUE(pageText(page).contains("紅茶[加奶蓋]$14")) << pageText(page).toStdString();
    }
    test::LabelWorld w;
    header(w);
    w.item(QStringLiteral("紅茶"), 2.5, 75, {{"Price", 30}});
    w.item(QStringLiteral("加椰果"), 3, 30, {{"ItemType", "A1"}, {"Price", 10}});
    const printdoc::Document* doc = printOnStock(w, "WINP35");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->pages.size(), 2u);
    EXPECT_TRUE(pageText(doc->pages[0]).contains("數.1/2")) << pageText(doc->pages[0]).toStdString();
    EXPECT_TRUE(pageText(doc->pages[0]).contains("紅茶[加椰果*2]$65")) << pageText(doc->pages[0]).toStdString();
    EXPECT_TRUE(pageText(doc->pages[1]).contains("數.2/2")) << pageText(doc->pages[1]).toStdString();
    EXPECT_TRUE(pageText(doc->pages[1]).contains("紅茶[加椰果]$40")) << pageText(doc->pages[1]).toStdString();
}

// Control characters typed into names and remarks print nowhere on any
// label type: a tab or a line end is a blank, any other C0, DEL or C1
// character is gone, in the item line, the add-ons and the foot.
TEST(LabelJob, ControlCharactersInNamesAndRemarksPrintAsBlanksOrNotAtAll) {
    const struct {
        const char* type;
        QString name;   // the name and its caption
        QString table;  // how the label shows the table ("L90P35" shows none)
    } cases[] = {{"WINP35", "豬 排大[", "[A 12-007]"}, {"L90P35", "豬 排-大x1", ""}, {"WINP40", "豬 排-大x1", " A 12 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("豬\t排\u0085"), 1, 80,
               {{"Price", 80}, {"Remark", QStringLiteral("少辣\r\n去冰\x01\x7f")}, {"PriceCap", QStringLiteral("大\u009b")},
                {"TblName", "A\n12"}});
        w.item(QStringLiteral("加\x1b@蛋"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
        const printdoc::Document* doc = printOnStock(w, c.type, 8000);  // wide: no line wraps
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), 1u);
        QStringList runs;
        for (const printdoc::Element& e : doc->pages[0].elements)
            if (const auto* t = std::get_if<printdoc::TextRun>(&e)) runs << t->text;
        const QString texts = runs.join(u'|');
        for (const QChar ch : texts)
            EXPECT_FALSE(ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F)) << texts.toStdString();
        for (const QString& shown : {c.name, QStringLiteral("少辣 去冰"), QStringLiteral("加@蛋"), c.table})
            EXPECT_TRUE(texts.contains(shown)) << shown.toStdString() << " in " << texts.toStdString();
    }
}

// A "WINP35" item of a fractional quantity: its labels add up to its
// order, each cup its price, the half cup's with the first, and the add-ons
// shared as always (豬排 2.5 × 80, 加肉 4 × 25, 加起司 15: 185 + 130 = 315).
TEST(LabelJob, AFractionalItemsLabelsAddUpToItsOrder) {
    test::LabelWorld w;
    header(w);
    w.item(QStringLiteral("豬排"), 2.5, 200, {{"Price", 80}});
    w.item(QStringLiteral("加肉"), 4, 100, {{"ItemType", "A1"}, {"Price", 25}});
    w.item(QStringLiteral("加起司"), 1, 15, {{"ItemType", "A1"}, {"Price", 15}});
    const printdoc::Document* doc = printOnStock(w, "WINP35");
    ASSERT_NE(doc, nullptr);
    static const QRegularExpression amount(QStringLiteral("\\$(\\d+(?:\\.\\d+)?)"));
    QStringList amounts;
    double sum = 0;
    for (const printdoc::Page& page : doc->pages) {
        const QRegularExpressionMatch m = amount.match(pageText(page));
        ASSERT_TRUE(m.hasMatch()) << pageText(page).toStdString();
        amounts << m.captured(1);
        sum += m.captured(1).toDouble();
    }
    EXPECT_EQ(amounts, (QStringList{"185", "130"}));
    EXPECT_EQ(sum, w.value(QStringLiteral("SELECT SUM(Amt) FROM ORDERI")).toDouble());
}

// A unit label cut short marks none of the rows it lost, even when the
// other cups print them: the first cup of three, with the largest share, is
// cut in its listing on 40 x 25 mm and loses "加奶蓋", which the other two
// print whole: it stays unmarked; the rows whole on every cup that lists
// them get the number.
TEST(LabelJob, AnAddOnIsNumberedOnlyWhenEveryLabelListingItPrintedIt) {
    test::LabelWorld w;
    header(w);
    w.item(QStringLiteral("紅茶"), 3, 87, {{"Price", 29}, {"Remark", QString(30, QChar(u'辣'))}});
    w.item(QStringLiteral("去冰"), 3, 0, {{"ItemType", "T1"}, {"Price", 0}});
    w.item(QStringLiteral("加布丁"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
    w.item(QStringLiteral("加椰果"), 6, 18, {{"ItemType", "A1"}, {"Price", 3}});
    w.item(QStringLiteral("加奶蓋"), 4, 20, {{"ItemType", "AN"}, {"Price", 5}});
    const printdoc::Document* doc = printOnStock(w, "L90P35", 2268, 1417);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->pages.size(), 3u);
    EXPECT_TRUE(pageText(doc->pages[0]).endsWith("$29/去冰/加布丁/加椰果*2/加…")) << pageText(doc->pages[0]).toStdString();
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(pageText(doc->pages[i]).endsWith("$29/去冰/加椰果*2/加奶蓋")) << pageText(doc->pages[i]).toStdString();
    QStringList marks;
    for (const char* a : {"去冰", "加布丁", "加椰果", "加奶蓋"}) marks << w.mark(QString::fromUtf8(a));
    EXPECT_EQ(marks.join(u' '), QStringLiteral("0001 0001 0001 "));
}

// One expected text for each of the three label designs.
struct ByDesign {
    QString winp35, l90p35, winp40;
    const QString& of(const char* type) const {
        const QLatin1String t(type);
        return t == QLatin1String("WINP35") ? winp35 : t == QLatin1String("L90P35") ? l90p35 : winp40;
    }
};

// A taste that opens its round (its dish went in the round before, ordered,
// rush-called or returned) gets its label and prints as its dish would list
// it, the priced add-on after it listed on it and its amount counted: of 0
// its name and remark, never a rush call; of 1 as an item. On "L90P35" and
// "WINP40" the listed add-on carries the label's number. Of -1, an extra
// taken back, it is a return without an amount, and the new extra after it
// is no part of it: a label of its own, with its own number and amount.
// The label total counts each label of a row of more than 0.
TEST(LabelJob, ATasteOpeningItsRoundPrintsAsItsDishWouldListIt) {
    const struct {
        double qty;
        std::vector<ByDesign> labels;  // each label after its header, blanks left out
        ByDesign addOnMark;
    } cases[] = {
        {0,
         {{"數.1/0去冰-少一點[加珍珠]$10[A12-007]", "桌:A5-0031去冰-少一點$10/加珍珠", "Q:1/0去冰-少一點$10/加珍珠"}},
         {"", "0001", "0001"}},
        {1,
         {{"數.1/1去冰[少一點加珍珠]$10[A12-007]", "桌:A5-0031去冰x1[少一點]$10/加珍珠", "Q:1/1去冰x1[少一點]$10/加珍珠"}},
         {"", "0001", "0001"}},
        {-1,
         {{"數.1/1[退]去冰[少一點][A12-007]", "桌:A5-0031[退]去冰1份[少一點]", "Q:1/1[退]去冰1份[少一點]"},
          {"數.2/1加珍珠$10[A12-007]", "桌:A5-0031加珍珠x1$10", "Q:2/1加珍珠x1$10"}},
         {"0002", "0002", "0002"}},
    };
    const struct {
        const char* name;
        double qty;
    } dishes[] = {{"ordered", 1}, {"rush-called", 0}, {"returned", -1}};
    for (const auto& c : cases) {
        for (const auto& dish : dishes) {
            for (const char* type : {"WINP35", "L90P35", "WINP40"}) {
                SCOPED_TRACE(QStringLiteral("taste of %1, dish %2, %3").arg(c.qty).arg(dish.name, type).toStdString());
                test::LabelWorld w;
                header(w);
                w.item(QStringLiteral("紅茶"), dish.qty, dish.qty * 30,
                       {{"OrderTime", "11:00:00"}, {"KSMark", "0007"}, {"KPMark", "0003"}});
                w.item(QStringLiteral("去冰"), c.qty, 0, {{"ItemType", "T1"}, {"Price", 0}, {"Remark", "少一點"}});
                w.item(QStringLiteral("加珍珠"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
                const printdoc::Document* doc = printOnStock(w, type);
                ASSERT_NE(doc, nullptr);
                ASSERT_EQ(doc->pages.size(), c.labels.size());
                for (std::size_t i = 0; i < c.labels.size(); ++i)
                    EXPECT_TRUE(pageText(doc->pages[i]).endsWith(c.labels[i].of(type))) << pageText(doc->pages[i]).toStdString();
                EXPECT_EQ(w.mark(QStringLiteral("去冰")), QStringLiteral("0001"));
                EXPECT_EQ(w.mark(QStringLiteral("加珍珠")), c.addOnMark.of(type));
                EXPECT_EQ(w.mark(QStringLiteral("紅茶")), QStringLiteral("0007"));
            }
        }
    }
}

// An add-on after a rule row belongs to the dish before the rule: a
// negative one under a return prints as a return, under an ordered dish as
// a negative add-on (its signed quantity, no amount), never an order.
TEST(LabelJob, AnAddOnAfterARuleRowBelongsToTheDishBeforeIt) {
    const struct {
        double dishQty;
        ByDesign label;  // the add-on's label after its header, blanks left out
    } cases[] = {
        {-1, {"數.2/0[退]加蒜[A12-007]", "桌:A5-0031[退]加蒜1份", "Q:2/0[退]加蒜1份"}},
        {1, {"數.2/1加蒜-1[A12-007]", "桌:A5-0031加蒜x-1", "Q:2/1加蒜x-1"}},
    };
    for (const auto& c : cases) {
        for (const char* type : {"WINP35", "L90P35", "WINP40"}) {
            SCOPED_TRACE(QStringLiteral("dish of %1, %2").arg(c.dishQty).arg(type).toStdString());
            test::LabelWorld w;
            header(w);
            w.item(QStringLiteral("排骨飯"), c.dishQty, c.dishQty * 90);
            w.item(QStringLiteral("------"), 0, 0);
            w.item(QStringLiteral("加蒜"), -1, -5, {{"ItemType", "A1"}, {"Price", 5}});
            const printdoc::Document* doc = printOnStock(w, type);
            ASSERT_NE(doc, nullptr);
            ASSERT_EQ(doc->pages.size(), 2u);
            EXPECT_TRUE(pageText(doc->pages[1]).endsWith(c.label.of(type))) << pageText(doc->pages[1]).toStdString();
        }
    }
}

// After an add-on that opens its round, a negative add-on has no dish of
// the round either: it takes back an extra and gets a return label of its
// own, as its strip is a return, instead of being listed as though it were
// ordered; a taste of 0 after it is still listed under it.
TEST(LabelJob, ACancelledExtraAfterAnAddOnOpeningItsRoundIsAReturnOfItsOwn) {
    const ByDesign first{"數.1/1加辣[少鹽]$10[A12-007]", "桌:A5-0031加辣x1$10/少鹽", "Q:1/1加辣x1$10/少鹽"};
    const ByDesign second{"數.2/1[退]加蒜[A12-007]", "桌:A5-0031[退]加蒜1份", "Q:2/1[退]加蒜1份"};
    for (const char* type : {"WINP35", "L90P35", "WINP40"}) {
        SCOPED_TRACE(type);
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("紅茶"), 1, 30, {{"OrderTime", "11:00:00"}, {"KSMark", "0007"}, {"KPMark", "0003"}});
        w.item(QStringLiteral("加辣"), 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
        w.item(QStringLiteral("少鹽"), 0, 0, {{"ItemType", "T1"}, {"Price", 0}});
        w.item(QStringLiteral("加蒜"), -1, -5, {{"ItemType", "A1"}, {"Price", 5}});
        const printdoc::Document* doc = printOnStock(w, type);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), 2u);
        EXPECT_TRUE(pageText(doc->pages[0]).endsWith(first.of(type))) << pageText(doc->pages[0]).toStdString();
        EXPECT_TRUE(pageText(doc->pages[1]).endsWith(second.of(type))) << pageText(doc->pages[1]).toStdString();
    }
}

// The label total counts every label of a row of more than 0 that stands
// on a label of its own, an add-on opening the round unit by unit included,
// and nothing for the rows listed on another's label: a round of such rows
// numbers its labels 1/m to m/m.
TEST(LabelJob, TheLabelTotalCountsTheLabelsOfEveryRowOnItsOwnLabel) {
    const struct {
        const char* type;
        const char* counter;  // before n/m
    } designs[] = {{"WINP35", "數."}, {"WINP40", "Q:"}};
    for (const auto& d : designs) {
        SCOPED_TRACE(d.type);
        test::LabelWorld w;
        header(w);
        w.item(QStringLiteral("加珍珠"), 3, 30, {{"ItemType", "A1"}, {"Price", 10}});
        w.item(QStringLiteral("少糖"), 0, 0, {{"ItemType", "T1"}, {"Price", 0}});
        w.item(QStringLiteral("綠茶"), 1, 30, {{"Price", 30}});
        w.item(QStringLiteral("加椰果"), 1, 5, {{"ItemType", "A1"}, {"Price", 5}});
        const printdoc::Document* doc = printOnStock(w, d.type);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->pages.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(pageText(doc->pages[i]).contains(QString::fromUtf8(d.counter) + QString::number(i + 1) + QStringLiteral("/4")))
                << pageText(doc->pages[i]).toStdString();
        }
    }
}

// What a label round says of a row: on a label of its own an order, a
// rush call, a return, a negative add-on or as its dish lists it (a taste);
// listed on another row's label it goes with that row; or not printed.
enum class Reads { Order, Rush, Return, WithDish, Negative, Absent };

const char* readsName(Reads r) {
    static const char* const names[] = {"order", "rush call", "return", "with its dish", "negative add-on", "absent"};
    return names[static_cast<int>(r)];
}

// The reading of row `name` from the "L90P35"/"WINP40" pages: a page is the
// label of the row named first on it.
Reads labelReading(const std::vector<QString>& pages, const QStringList& names, const QString& name) {
    bool listed = false;
    for (const QString& page : pages) {
        const qsizetype at = page.indexOf(name);
        if (at < 0) continue;
        const bool own = std::none_of(names.begin(), names.end(), [&](const QString& other) {
            const qsizetype o = page.indexOf(other);
            return other != name && o >= 0 && o < at;
        });
        if (!own) {
            listed = true;
            continue;
        }
        const QString after = page.mid(at + name.size());
        if (page.left(at).endsWith(QStringLiteral("[退]"))) return Reads::Return;
        if (page.left(at).endsWith(QStringLiteral("[快]"))) return Reads::Rush;
        if (after.startsWith(QStringLiteral("x-"))) return Reads::Negative;
        if (after.startsWith(u'x')) return Reads::Order;
        return Reads::WithDish;
    }
    return listed ? Reads::WithDish : Reads::Absent;
}

// Each row of a round reads on the labels as on the ticket and the strips
// (a new extra after a cancelled one is an order of its own, a negative
// add-on behind a rule row no order, a skipped dish's add-ons go with it),
// as far as a label shows the row: a rush call's label lists nothing.
TEST(LabelJob, EachRowOfARoundReadsOnTheLabelsAsOnTheStrips) {
    struct Row {
        QString name, type;
        QVariant qty;
        double amt;
        Reads reads;
    };
    using R = Reads;
    const struct {
        const char* name;
        bool earlierDish;
        std::vector<Row> rows;
    } rounds[] = {
        {"plain", false,
         {{"排骨飯", "IT", 1, 90, R::Order}, {"加蛋", "A1", 1, 10, R::WithDish}, {"去冰", "T1", 0, 0, R::WithDish},
          {"牛肉麵", "IT", 0, 0, R::Rush}, {"炒飯", "IT", -1, -80, R::Return}}},
        {"a swap of extras on a dish sent earlier", true,
         {{"加蒜", "A1", -1, -10, R::Return}, {"加起司", "A1", 1, 15, R::Order}}},
        {"a rule row between a dish and its negative add-on", false,
         {{"排骨飯", "IT", 1, 90, R::Order}, {"------", "IT", 0, 0, R::Absent}, {"去醬", "T1", -1, 0, R::Negative}}},
        {"a taste and a new extra opening the round", true,
         {{"少冰", "TN", "", 0, R::WithDish}, {"加珍珠", "A1", 1, 10, R::WithDish}}},
        {"a cancelled extra after a new one", true,
         {{"加辣", "A1", 1, 10, R::Order}, {"少鹽", "T1", 0, 0, R::WithDish}, {"去蔥", "A1", -1, -5, R::Return}}},
    };
    for (const char* type : {"L90P35", "WINP40"}) {
        for (const auto& round : rounds) {
            SCOPED_TRACE(std::string(type) + ", " + round.name);
            test::LabelWorld w;
            header(w);
            if (round.earlierDish)
                w.item(QStringLiteral("紅茶"), 1, 30, {{"OrderTime", "11:00:00"}, {"KSMark", "0007"}, {"KPMark", "0003"}});
            QStringList names;
            for (const Row& r : round.rows) {
                w.item(r.name, 0, r.amt, {{"ItemType", r.type}, {"Qty", r.qty}, {"Price", r.amt}});
                names << r.name;
            }
            const printdoc::Document* doc = printOnStock(w, type);
            ASSERT_NE(doc, nullptr);
            std::vector<QString> pages;
            for (const printdoc::Page& page : doc->pages) pages.push_back(pageText(page));
            for (const Row& r : round.rows) {
                if (r.name == "------") continue;
                SCOPED_TRACE(r.name.toStdString());
                EXPECT_STREQ(readsName(labelReading(pages, names, r.name)), readsName(r.reads));
            }
        }
    }
}

// A "PT" item has one label whatever its quantity, which shows its price and
// its add-ons' amount (0.5, 2.5 and 3 of 80, the 2.5 with 加肉 4 × 25); an
// item of any other type under one unit shows its cost (0.5 × 60).
TEST(LabelJob, APTItemsOneLabelShowsItsPriceAndAnyOtherItemItsCost) {
    test::LabelWorld w;
    header(w);
    w.item(QStringLiteral("豆花"), 0.5, 40, {{"ItemType", "PT"}, {"Price", 80}});
    w.item(QStringLiteral("套餐"), 2.5, 200, {{"ItemType", "PT"}, {"Price", 80}});
    w.item(QStringLiteral("加肉"), 4, 100, {{"ItemType", "A1"}, {"Price", 25}});
    w.item(QStringLiteral("便當"), 3, 240, {{"ItemType", "PT"}, {"Price", 80}});
    w.item(QStringLiteral("紅茶"), 0.5, 30, {{"Price", 60}});
    const printdoc::Document* doc = printOnStock(w, "WINP35");
    ASSERT_NE(doc, nullptr);
    static const QRegularExpression item(QStringLiteral("數\\.\\d+/\\d+(.*)\\[A12-007\\]$"));
    QStringList items;
    for (const printdoc::Page& page : doc->pages) items << item.match(pageText(page)).captured(1);
    EXPECT_EQ(items.join(u'|').toStdString(), "豆花$80|套餐[加肉*4]$180|便當$80|紅茶$30");
}

}  // namespace
}  // namespace kp::labels
