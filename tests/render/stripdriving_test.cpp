// The strips of a PrintKPort job: the pass, numbers and marks, reprints,
// units, red strips, skips and the add-ons, on the recording back end.

#include "titlerefusingspooler.h"
#include "ticketworld.h"

#include "foundation/globals.h"
#include "platform/text/numbers.h"
#include "platform/spool/spooler.h"
#include "platform/core/error.h"
#include "platform/printdoc/recording.h"
#include "platform/os/stopsignals.h"
#include "render/ticket/portslipseries.h"
#include "render/unitcap.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <csignal>
#include <limits>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::DbKind;
using kp::test::TitleRefusingSpooler;
using kp::test::TicketWorld;

namespace {

class DriveWorld : public TicketWorld {
public:
    explicit DriveWorld(DbKind kind = DbKind::SQLite) : TicketWorld(kind) { header(); }

    // Strips only, or ticket and strips.
    bool strips(const QString& printList = QStringLiteral("N")) { return print(QStringLiteral("K1"), printList, "Y"); }

    // Each strip's lines, oldest first (the ticket, when printed, is left out).
    std::vector<QStringList> stripLines() const {
        std::vector<QStringList> out;
        for (const QString& d : jobDumps())
            if (d.contains(QStringLiteral("菜條號"))) out.push_back(linesOf(d));
        return out;
    }
    // The header line of each strip (department and number).
    QStringList heads() const {
        QStringList out;
        for (const QString& d : jobDumps()) {
            if (!d.contains(QStringLiteral("菜條號"))) continue;
            for (const QString& l : linesOf(d))
                if (l.contains(QStringLiteral("熱炒")) || l.contains(QStringLiteral("桌號"))) {
                    out << l.section(u' ', 1);
                    break;
                }
        }
        return out;
    }
    QString mark(const QString& name) {
        return value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE ItemName = ?"), {name});
    }
    int apLogRows() { return value(QStringLiteral("SELECT count(*) FROM xxAPLOG")).toInt(); }
    // The renderer on `spooler` (a hook around the folder printers).
    void printThrough(spool::Spooler& spooler) {
        w = std::make_unique<render::TicketRenderer>(spooler, printdoc::PrinterProfiles(env.path("profiles.ini")));
        w->vsp().setBackend(printdoc::OutputKind::Pdf, layout->around(std::make_shared<printdoc::RecordingBackend>()));
    }
    // The strip number in a job title ("菜條號: 0012"), "" for another job.
    static QString numberOf(const QString& title) {
        static const QRegularExpression number("菜條號: (?:補)?(\\d{4})");
        return number.match(title).captured(1);
    }
    void nextNumber(qint64 no) {
        insert(QStringLiteral("xxNO"),
               {{"NoCode", "S1"}, {"NoBy", "20240315"}, {"NoNext", no}, {"FileDate", "2024-03-15"}, {"UpdDate", "2024-03-15"}});
    }
};

// The ink of the first text run of a recording that holds `text`.
QString inkOf(const QString& dump, const QString& text) {
    static const QRegularExpression run(R"x(^\s*text \S+ \S+ "[^"]*" \S+(?: bold)? (\w+) "(.*)"$)x");
    for (const QString& l : dump.split(u'\n'))
        if (auto m = run.match(l); m.hasMatch() && m.captured(2).contains(text)) return m.captured(1);
    return QString();
}

// Every drawn strip layout, as a round arranges it.
struct StripLayoutCase {
    const char* name;
    std::function<void(DriveWorld&)> arrange;
    QVariantMap everyRow;
    bool red = false;               // every strip is red
    bool unitsLeaveAddOns = false;  // unit strips list no add-on
    bool returnsBlack = false;      // a return row is not switched to red
};
std::vector<StripLayoutCase> stripLayouts() {
    return {
        {"standard", [](DriveWorld&) {}, {}},
        {"listing", [](DriveWorld& t) { t.param("KP_A1PS", "Y"); }, {}},
        {"listing, red head",
         [](DriveWorld& t) {
             t.param("KP_A1PS", "Y");
             t.registry("chkPrintKPItemRED", "Y");
         },
         {}},
        {"red", [](DriveWorld& t) { t.insert("TBLAREA", {{"AreaNo", 1}, {"Remark", "RED"}}); }, {}, true, true},
        {"2018", [](DriveWorld&) { CustApp = "MELVO"; }, {}},
        {"WK", [](DriveWorld&) { CustApp = "WK"; }, {}, false, true, true},
        {"RXT", [](DriveWorld& t) { t.param("KPCustStyle", "RXT"); }, {}, false, true},
        {"QV", [](DriveWorld&) { CustApp = "QV"; }, {{"RefKPType", "QV"}}, false, true},
        {"long", [](DriveWorld& t) { t.param("KPLongSize", "Y"); }, {}, false, true},
        {"ZENTO", [](DriveWorld&) { CustApp = "ZENTO"; }, {}},
        {"FALMO", [](DriveWorld&) { CustApp = "FALMO"; }, {}},
    };
}

// The dish of the add-ons that open the round, printed in the round before.
void dishInTheRoundBefore(DriveWorld& t, const StripLayoutCase& layout, const QString& name, double qty, double price) {
    QVariantMap dish = layout.everyRow;
    dish.insert({{"OrderTime", "11:30:00"}, {"KSMark", "0001"}});
    t.item(name, qty, price * qty, dish);
}

}  // namespace

TEST(StripDriving, Series) {
    struct Case {
        QString port, ymd, code, by;
    };
    const std::vector<Case> cases = {
        {"K1", "20240315", "S1", "20240315"},
        {"KP01", "20240315", "SP01", "20240315"},
        {"KITCH1", "20251215", "TCH1", "251215KS"},
    };
    for (const Case& c : cases) {
        const render::NumberSeries s = render::StripSeries(c.port, c.ymd);
        EXPECT_EQ(s.NoCode + ' ' + s.NoBy, c.code + ' ' + c.by) << c.port.toStdString();
    }
}

// The pass: grouped only after a ticket in the grouping modes; the long
// pass under KPLongSize.
TEST(StripDriving, PassChoice) {
    struct Case {
        const char* name;
        QString sortBy, longSize, printList;
        QStringList heads;
    };
    const std::vector<Case> cases = {
        {"per row", "", "N", "N", {"熱炒 0001  A5-0031", "熱炒 0002  A5-0031"}},
        {"grouped after a ticket", "ITEM", "N", "Y", {"熱炒 0001  A5-0031"}},
        {"no ticket: per row", "ITEM", "N", "N", {"熱炒 0001  A5-0031", "熱炒 0002  A5-0031"}},
        {"long", "", "Y", "N", {"0001  桌號: A5-0031", "0002  桌號: A5-0031"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        t.param("KPSortByType", c.sortBy);
        t.param("KPLongSize", c.longSize);
        t.item("炒飯", 1, 80);
        t.item("炒飯", 2, 160);
        ASSERT_TRUE(t.strips(c.printList));
        EXPECT_EQ(t.heads(), c.heads);
        EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark = '0001'").toInt(),
                  c.heads.size() == 1 ? 2 : 1);
        EXPECT_EQ(t.value("SELECT count(*) FROM xxNO WHERE NoCode = 'S1' AND NoBy = '20240315'").toInt(), 1);
    }
}

// Number forms: KSMark always holds the number, the strip shows its form; a
// stored mark prints as a reprint, writes nothing, and is recorded except
// in the long pass.
TEST(StripDriving, NumberFormsAndReprints) {
    struct Case {
        const char* name;
        QString hide, noNo, longSize, sortBy, stored;
        QString head;
        QString mark;
        int apLog;
    };
    const std::vector<Case> cases = {
        {"plain", "N", "N", "N", "", "", "熱炒 0012  A5-0031", "0012", 0},
        {"short form", "P", "N", "N", "", "", "熱炒 -C12  ", "0012", 0},
        {"no number", "N", "Y", "N", "", "", "熱炒   A5-0031", "0012", 0},
        {"long, short form", "Y", "N", "Y", "", "", "-C12  桌號: ", "0012", 0},
        {"grouped ignores forms", "P", "Y", "N", "ITEM", "", "熱炒 0012  ", "0012", 0},
        {"reprint", "N", "N", "N", "", "0012", "熱炒 補0012  A5-0031", "0012", 1},
        {"reprint, grouped", "N", "N", "N", "ITEM", "0012", "熱炒 補0012  A5-0031", "0012", 1},
        {"reprint, long", "N", "N", "Y", "", "0012", "補0012  桌號: A5-0031", "0012", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        HideTimeMark = c.hide;
        t.param("KPNoNo", c.noNo);
        t.param("KPLongSize", c.longSize);
        t.param("KPSortByType", c.sortBy);
        t.nextNumber(12);
        t.item("牛肉麵", 1, 120, {{"KSMark", c.stored}});
        ASSERT_TRUE(t.strips(c.sortBy.isEmpty() ? "N" : "Y"));
        EXPECT_EQ(t.heads(), QStringList{c.head});
        EXPECT_EQ(t.mark("牛肉麵"), c.mark);
        EXPECT_EQ(t.apLogRows(), c.apLog);
        if (c.apLog) {
            const QString msg = t.value("SELECT LogMsg FROM xxAPLOG");
            EXPECT_EQ(msg, c.sortBy.isEmpty() ? "A5-0031:牛肉麵(" + t.value("SELECT RNo FROM ORDERI") + ")"
                                              : QString("A5-0031:牛肉麵()"));
            EXPECT_EQ(t.value("SELECT ActionID FROM xxAPLOG"), "補印菜條");
        }
        HideTimeMark = "N";
    }
}

// One strip per unit by type, split settings and take-out.
TEST(StripDriving, Units) {
    struct Case {
        const char* name;
        QString type;
        double qty;
        QString splitS1, takeOutSplit;
        bool takeOut;
        QStringList heads;
    };
    const QString one = "熱炒 0001  A5-0031";
    const std::vector<Case> cases = {
        {"PS of 3", "PS", 3, "N", "N", false, {"熱炒 0001-1  A5-0031", "熱炒 0001-2  A5-0031", "熱炒 0001-3  A5-0031"}},
        {"PS of 1", "PS", 1, "N", "N", false, {one}},
        {"S1 of 2", "S1", 2, "N", "N", false, {one}},
        {"S1 of 2 split", "S1", 2, "Y", "N", false, {"熱炒 0001-1  A5-0031", "熱炒 0001-2  A5-0031"}},
        {"take-out, no split", "PS", 3, "N", "N", true, {one}},
        {"take-out, split", "PS", 2, "N", "Y", true, {"熱炒 0001-1  A5-0031", "熱炒 0001-2  A5-0031"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        KPSplitS1item = c.splitS1;
        t.param("KPTakeOutSplit", c.takeOutSplit);
        t.item("牛肉麵", c.qty, 120, {{"ItemType", c.type}, {"ServType", c.takeOut ? "外帶" : "1"}});
        ASSERT_TRUE(t.strips());
        EXPECT_EQ(t.heads(), c.heads);
        KPSplitS1item = "N";
    }
}

// Red strips by pass: a take-out under KPTakeOutRED, a remark "!", a name
// ending "!R", an area "RED"; a return only in the grouped pass.
TEST(StripDriving, RedByPass) {
    struct Case {
        const char* name;
        std::function<void(DriveWorld&)> arrange;
        QString sortBy;
        bool red;
    };
    const std::vector<Case> cases = {
        {"plain", [](DriveWorld& t) { t.item("牛肉麵", 1, 120); }, "", false},
        {"remark !", [](DriveWorld& t) { t.item("牛肉麵", 1, 120, {{"Remark", "!急"}}); }, "", true},
        {"name !R", [](DriveWorld& t) { t.item("牛肉麵!R", 1, 120); }, "", true},
        {"take-out", [](DriveWorld& t) { t.param("KPTakeOutRED", "Y"); t.item("牛肉麵", 1, 120, {{"ServType", "外帶"}}); }, "", true},
        {"area RED", [](DriveWorld& t) { t.insert("TBLAREA", {{"AreaNo", 1}, {"Remark", "RED"}}); t.item("牛肉麵", 1, 120); }, "", true},
        {"return, per row", [](DriveWorld& t) { t.item("牛肉麵", -1, -120); }, "", false},
        {"return, grouped", [](DriveWorld& t) { t.item("牛肉麵", -1, -120); }, "ITEM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        t.param("KPSortByType", c.sortBy);
        c.arrange(t);
        ASSERT_TRUE(t.strips(c.sortBy.isEmpty() ? "N" : "Y"));
        const auto strips = t.stripLines();
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].contains("red <RED>"), c.red) << strips[0].join('\n').toStdString();
    }
}

// Rows that print no strip, and a round whose rows all skip: the number
// drawn for it stays the job's. The tastes and add-ons of a dish that
// prints none (a name ending "^", a held-back dish), behind a rule row too,
// go with it and keep no mark.
TEST(StripDriving, Skips) {
    DriveWorld t;
    t.param("KPReturnNoSlip", "Y");
    t.param("KPFire", "Y");
    t.item("---", 1, 0);
    t.item("------", 1, 0);
    t.item("排骨", -1, -120);
    t.item("燉湯^", 1, 100);
    t.item("去冰", 0, 0, {{"ItemType", "T1"}});
    t.item("牛排", 1, 500, {{"Remark", "^等通知"}});
    t.item("加起司", 1, 15, {{"ItemType", "A1"}});
    t.item("------", 1, 0);
    t.item("加蒜", -1, -10, {{"ItemType", "A1"}});
    t.w->setKPortSlipNo(42);
    EXPECT_TRUE(t.strips());
    EXPECT_EQ(t.jobCount(), 0);
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NOT NULL AND KSMark <> ''").toInt(), 0);
}

// Under KPReturnNoSlip a return's tastes and add-ons go without a strip
// with it: right after it of any quantity, behind a rule row those of 0 or
// less. They print on the ticket under the return and keep no mark. A new
// extra behind the rule is the order the ticket prints: its strip and mark.
// The dish after them prints, in list order whatever order the ticket took.
TEST(StripDriving, ASkippedReturnTakesItsAddOnsAlong) {
    for (const QString sortBy : {"", "T"}) {
        SCOPED_TRACE(sortBy.toStdString());
        DriveWorld t;
        t.param("KPReturnNoSlip", "Y");
        t.param("KPSortByType", sortBy);
        t.item("排骨飯", -1, -90);
        t.item("去冰", 0, 0, {{"ItemType", "T1"}, {"Remark", "少一點"}});
        t.item("少冰", 0, 0, {{"ItemType", "TN"}, {"Qty", QVariant()}});
        t.item("加起司", 1, 10, {{"ItemType", "A1"}});
        t.item("------", 0, 0);
        t.item("少辣", 0, 0, {{"ItemType", "TN"}});
        t.item("加飯", 1, 10, {{"ItemType", "A1"}});
        t.item("炒飯", 1, 80);
        t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
        ASSERT_TRUE(t.strips("Y"));
        const std::vector<QStringList> strips = t.stripLines();
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_TRUE(strips[0].contains("cell 加飯|1")) << strips[0].join('\n').toStdString();
        EXPECT_TRUE(strips[1].contains("cell 炒飯|1")) << strips[1].join('\n').toStdString();
        EXPECT_FALSE(t.mark("加飯").isEmpty());
        EXPECT_FALSE(t.mark("炒飯").isEmpty());
        EXPECT_EQ(t.mark("加蛋"), t.mark("炒飯"));
        for (const char* name : {"排骨飯", "去冰", "少冰", "加起司", "少辣"}) EXPECT_EQ(t.mark(name), "") << name;
        if (sortBy.isEmpty()) {
            const QStringList ticket = DriveWorld::linesOf(t.jobDumps().front());
            EXPECT_TRUE(ticket.contains("cell 排骨飯 退1份|退"));
            EXPECT_TRUE(ticket.contains("cell |-去冰-少一點 少冰 加起司 |")) << ticket.join('\n').toStdString();
            EXPECT_TRUE(ticket.contains("cell  -(加飯)|1")) << ticket.join('\n').toStdString();
        }
    }
}

// Every add-on is on exactly one strip number, whatever strip, pass or
// unit rule prints its item, and whatever the order of the rows' RNo (add-on
// rows entered before and after their item): it carries that number.
TEST(StripDriving, EveryAddOnOnOneStrip) {
    struct Case {
        const char* name;
        QString a1ps, itemType, remark, longSize, custApp;
        double qty;
        QString sortBy;  // "ITEM": the grouped pass, after a ticket
    };
    const std::vector<Case> cases = {
        {"standard", "N", "IT", "", "N", "", 1, ""},
        {"standard units", "N", "PS", "", "N", "", 2, ""},
        {"listing", "Y", "IT", "", "N", "", 1, ""},
        {"listing units", "Y", "PS", "", "N", "", 2, ""},
        {"2018", "N", "IT", "", "N", "MELVO", 1, ""},
        {"2018 units", "N", "PS", "", "N", "MELVO", 2, ""},
        {"red", "N", "IT", "!", "N", "", 1, ""},
        {"red units", "Y", "PS", "!", "N", "", 2, ""},
        {"return", "Y", "IT", "", "N", "", -1, ""},
        {"rush", "Y", "IT", "", "N", "", 0, ""},
        {"listing with copy", "Y", "IT", "", "N", "ZR", 1, ""},
        {"standard with copy", "N", "IT", "", "N", "ZR", 1, ""},
        {"long, set head", "N", "S1", "", "Y", "", 1, ""},
        {"long, plain", "N", "IT", "", "Y", "", 1, ""},
        {"grouped", "N", "IT", "", "N", "", 1, "ITEM"},
        {"grouped, listing", "Y", "IT", "", "N", "", 1, "ITEM"},
    };
    // The RNo of 牛肉麵, 加蛋, 去冰 and 紅茶 (ListNo order).
    const std::vector<std::vector<int>> rnoOrders = {{10, 11, 12, 13}, {50, 40, 60, 70}, {50, 60, 40, 30}};
    for (const Case& c : cases) {
        for (const std::vector<int>& rno : rnoOrders) {
            SCOPED_TRACE(std::string(c.name) + " RNo " + std::to_string(rno[1]) + "," + std::to_string(rno[2]));
            DriveWorld t;
            CustApp = c.custApp;
            t.param("KP_A1PS", c.a1ps);
            t.param("KPLongSize", c.longSize);
            t.param("KPSortByType", c.sortBy);
            t.item("牛肉麵", c.qty, 120 * c.qty,
                   {{"ItemType", c.itemType}, {"Remark", c.remark}, {"RefKPType", "KHOT"}, {"RNo", rno[0]}});
            t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"RNo", rno[1]}});
            t.item("去冰", 1, 0, {{"ItemType", "TN"}, {"RNo", rno[2]}});
            t.item("紅茶", 1, 30, {{"RNo", rno[3]}});
            EXPECT_TRUE(t.strips(c.sortBy.isEmpty() ? "N" : "Y"));
            // The strips (a ticket carries no strip number).
            QStringList dumps;
            QStringList titles;
            for (const QString& d : t.jobDumps()) {
                if (DriveWorld::numberOf(d).isEmpty()) continue;
                dumps << d;
                titles << DriveWorld::numberOf(d);
            }
            for (const QString name : {"加蛋", "去冰", "紅茶"}) {
                QSet<QString> numbers;
                for (int i = 0; i < dumps.size(); ++i)
                    if (dumps[i].contains(name)) numbers.insert(titles[i]);
                EXPECT_EQ(numbers.size(), 1) << name.toStdString() << ": " << titles.join(" / ").toStdString();
                // Add-ons listed under a long strip's set head keep no mark.
                if ((name == u"紅茶" || c.itemType != "S1") && numbers.size() == 1) {
                    EXPECT_EQ(t.mark(name), *numbers.begin()) << name.toStdString();
                }
            }
            // The grouped pass prints in menu order.
            if (c.sortBy.isEmpty()) {
                EXPECT_TRUE(dumps.last().contains("紅茶"));
            }
            CustApp.clear();
        }
    }
}

// The buzzer: once per job; with KPBELL_ALL the first strip of every row,
// also after a ticket, but not the further units.
TEST(StripDriving, BuzzerPerRow) {
    struct Case {
        const char* name;
        QString bellAll, printList;
        std::vector<bool> rings;  // per job on the printer, ticket included
    };
    const std::vector<Case> cases = {
        {"once", "N", "N", {true, false, false}},
        {"after a ticket", "N", "Y", {true, false, false, false}},
        {"every row", "Y", "N", {true, true, false}},
        {"every row after a ticket", "Y", "Y", {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        t.param("KPBELL_ALL", c.bellAll);
        t.item("炒飯", 1, 80);
        t.item("牛肉麵", 2, 240, {{"ItemType", "PS"}});
        ASSERT_TRUE(t.strips(c.printList));
        std::vector<bool> rings;
        for (const QString& d : t.jobDumps()) rings.push_back(t.linesOf(d).contains("buzzer"));
        EXPECT_EQ(rings, c.rings);
    }
}

// A row committed while the job prints is not on its strips and keeps no
// mark: the round's reprint prints it.
TEST(StripDriving, RowNotReadGetsNoStrip) {
    for (const QString sortBy : {"", "ITEM"}) {
        SCOPED_TRACE(sortBy.toStdString());
        DriveWorld t;
        t.param("KPSortByType", sortBy);
        t.item("炒飯", 1, 80);
        bool added = false;
        t.env.clock.onDoEvents = [&] {
            // The ticket's buzzer pumps events after the item query.
            if (t.w->KPortRNos().queried && !added) {
                added = true;
                t.item("炒飯", 1, 80);
            }
        };
        ASSERT_TRUE(t.strips("Y"));
        ASSERT_TRUE(added);
        EXPECT_EQ(t.heads().size(), 1);
        EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark = '0001'").toInt(), 1);
        EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NULL OR KSMark = ''").toInt(), 1);
    }
}

// A strip that does not reach the printer: the others print, the job fails,
// no document stays open, and the refused strip's row keeps no number.
TEST(StripDriving, RefusedStrip) {
    DriveWorld t;
    TitleRefusingSpooler refusing(*t.spooler, "菜條號: 0002");
    t.printThrough(refusing);
    t.item("炒飯", 1, 80);
    t.item("牛肉麵", 1, 120);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("紅茶", 1, 30);
    EXPECT_FALSE(t.strips());
    EXPECT_EQ(t.heads(), (QStringList{"熱炒 0001  A5-0031", "熱炒 0003  A5-0031"}));
    EXPECT_EQ(t.mark("炒飯") + ' ' + t.mark("牛肉麵") + ' ' + t.mark("加蛋") + ' ' + t.mark("紅茶"), "0001   0003");
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
}

// A number is stored only once its strips reached the printer: while a
// strip is handed over no row carries its number yet; afterwards the item
// and the add-on rows on its strips do. Per unit: after the last unit; with
// the customer copy: after the first strip; a refused unit leaves the row
// and its add-ons without a number.
TEST(StripDriving, NumbersAreStoredAfterThePaper) {
    struct Case {
        const char* name;
        std::function<void(DriveWorld&)> arrange;
        int refuse;      // the strip handed over that is refused (0: none)
        int strips;      // handed over
        QString marks;   // of 牛肉麵 and 加蛋 afterwards
    };
    const auto item = [](const QString& type) {
        return [type](DriveWorld& t) {
            t.item("牛肉麵", 2, 240, {{"ItemType", type}, {"RefKPType", "KHOT"}});
            t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
        };
    };
    const auto listing = [item](DriveWorld& t) {
        t.param("KP_A1PS", "Y");
        item("PS")(t);
    };
    const auto grouped = [item](DriveWorld& t) {
        t.param("KPSortByType", "ITEM");
        item("IT")(t);
    };
    const std::vector<Case> cases = {
        {"single", item("IT"), 0, 1, "0001 0001"},
        {"units", item("PS"), 0, 2, "0001 0001"},
        {"listing units", listing, 0, 2, "0001 0001"},
        {"customer copy", [item](DriveWorld& t) { CustApp = "ZR"; item("IT")(t); }, 0, 2, "0001 0001"},
        {"long", [item](DriveWorld& t) { t.param("KPLongSize", "Y"); item("IT")(t); }, 0, 2, "0001 0002"},
        {"grouped", grouped, 0, 1, "0001 0001"},
        {"second unit refused", item("PS"), 2, 2, " "},
        {"second listing unit refused", listing, 2, 2, " "},
        {"grouped strip refused", grouped, 1, 1, " "},
        {"group refused",
         [](DriveWorld& t) {
             t.param("KPSortByType", "ITEM");
             t.item("牛肉麵", 1, 120);
             t.item("牛肉麵", 1, 120);
         },
         1, 1, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        TitleRefusingSpooler spooler(*t.spooler, "never");
        t.printThrough(spooler);
        c.arrange(t);
        int handedOver = 0;
        spooler.beforeSubmit = [&](const QString& title) {
            const QString number = DriveWorld::numberOf(title);
            if (number.isEmpty()) return;
            ++handedOver;
            EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark = ?", {number}), "0") << title.toStdString();
            if (handedOver == c.refuse) throw Error(err::PrinterError, "refused");
        };
        // After a ticket, which the grouped pass needs.
        EXPECT_EQ(t.strips("Y"), c.refuse == 0);
        EXPECT_EQ(handedOver, c.strips);
        EXPECT_EQ(t.mark("牛肉麵") + ' ' + t.mark("加蛋"), c.marks);
        CustApp.clear();
    }
}

// Per-unit strips list a taste on every plate whatever its quantity (a POS
// often leaves it empty), divided only when it is a positive multiple of the
// plates, and an add-on of a quantity that is not a whole positive number on
// the first plate only; both written as the ticket writes them. The row
// carries the strips' number.
TEST(StripDriving, UnitStripsListTastesOfAnyQuantityAndOddAddOnsOnTheFirstPlate) {
    struct Case {
        const char* name;
        QString itemName;
        QString type;
        QVariant qty;
        QStringList listings;  // the add-on line of each plate's strip
    };
    const QStringList everyPlate{"/去冰", "/去冰", "/去冰"};
    const std::vector<Case> cases = {
        {"taste of 0", "去冰", "T1", 0, everyPlate},
        {"taste of NULL", "去冰", "T1", QVariant(), everyPlate},
        {"taste of \"\"", "去冰", "T1", "", everyPlate},
        {"taste of 3", "去冰", "T1", 3, everyPlate},
        {"taste of 2", "去冰", "T1", 2, {"/去冰*2", "/去冰*2", "/去冰*2"}},
        {"taste TN of NULL", "去冰", "TN", QVariant(), everyPlate},
        {"taste TN of 2", "去冰", "TN", 2, {"/去冰*2", "/去冰*2", "/去冰*2"}},
        {"add-on of 0", "加蛋", "A1", 0, {"/加蛋", "", ""}},
        {"add-on of NULL", "加蛋", "A1", QVariant(), {"/加蛋", "", ""}},
        {"add-on of -1", "加蛋", "A1", -1, {"/加蛋", "", ""}},
        {"add-on of 0.5", "加蛋", "A1", 0.5, {"/加蛋", "", ""}},
        {"add-on of 2.5", "加蛋", "A1", 2.5, {"/加蛋*2.5", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        t.item("排骨飯", 3, 300, {{"ItemType", "PS"}});
        t.item(c.itemName, 0, 0, {{"ItemType", c.type}, {"Qty", c.qty}, {"Price", 0}});
        t.item("紅茶", 1, 30);
        ASSERT_TRUE(t.strips());
        const std::vector<QStringList> strips = t.stripLines();
        ASSERT_EQ(strips.size(), 4u);  // three plates and 紅茶
        QStringList listings;
        for (std::size_t i = 0; i < 3; ++i) {
            QString listing;
            for (const QString& l : strips[i])
                if (l.startsWith("cell |")) listing = l.mid(6);
            listings << listing;
        }
        EXPECT_EQ(listings, c.listings);
        EXPECT_EQ(t.mark(c.itemName), "0001");
    }
}

// A taste or add-on that prints on a strip of its own is no rush call: of 0
// or NULL it prints its name as the ticket lists it (an empty quantity
// cell), without "[快]", "快上" or the red switch, after a rush call, after
// a return in the grouped pass and after a red dish's unit strips, on every
// layout. A negative one is no return under a dish that is none (on the
// layouts whose unit strips leave it, alone); under a return it keeps the
// return form. The dish prints as before.
TEST(StripDriving, ATastePrintedAloneIsNoRushCall) {
    const std::vector<StripLayoutCase> layouts = stripLayouts();
    struct Taste {
        QString name, type;
        QVariant qty;
        QString aloneCell;  // its item row on a strip of its own
    };
    struct Scene {
        const char* name;
        QString sortBy;  // "ITEM": the grouped pass, after a ticket
        QString dish;
        double dishQty;
        QVariantMap dishColumns;
        QStringList dishMarks;  // what the dish's strips show
        std::vector<Taste> tastes;
        bool alone = true;  // false: alone only where unit strips leave it
    };
    const QVariantMap rush{{"Remark", "催"}, {"Amt", 0}};
    const QVariantMap units{{"ItemType", "PS"}};
    const QVariantMap redUnits{{"ItemType", "PS"}, {"Remark", "!"}};
    const auto zeroAndNull = [](const char* zeroType, const char* nullType) {
        return std::vector<Taste>{{"加蒜", zeroType, 0, "加蒜|"}, {"去冰", nullType, QVariant(), "去冰|"}};
    };
    const std::vector<Scene> scenes = {
        {"after a rush call", "", "牛肉麵", 0, rush, {"[快]牛肉麵", "快上"}, zeroAndNull("T1", "A1")},
        {"after a return, grouped", "ITEM", "排骨飯", -1, {}, {"[退]排骨飯", "|[退]"}, zeroAndNull("TN", "T1")},
        {"after a red dish's units", "", "排骨飯", 3, redUnits, {"排骨飯"}, zeroAndNull("T1", "AN")},
        {"-3 under a dish of 3 units", "", "排骨飯", 3, units, {"排骨飯"}, {{"去醬", "T1", -3, "去醬|"}}, false},
        {"-3 after a rush call, grouped", "ITEM", "牛肉麵", 0, rush, {"[快]牛肉麵", "快上"}, {{"去醬", "TN", -3, "去醬|"}}},
        {"-1 under a return, grouped", "ITEM", "排骨飯", -1, {}, {"[退]排骨飯"},
         {{"加蛋", "A1", -1, "[退]加蛋  -1|[退]"}}},
    };
    for (const StripLayoutCase& layout : layouts) {
        for (const Scene& c : scenes) {
            SCOPED_TRACE(std::string(layout.name) + ", " + c.name);
            DriveWorld t;
            layout.arrange(t);
            t.param("KPSortByType", c.sortBy);
            QVariantMap dish = layout.everyRow;
            for (auto it = c.dishColumns.begin(); it != c.dishColumns.end(); ++it) dish[it.key()] = it.value();
            t.item(c.dish, c.dishQty, 100 * c.dishQty, dish);
            for (const Taste& a : c.tastes) {
                QVariantMap row = layout.everyRow;
                row.insert({{"ItemType", a.type}, {"Qty", a.qty}, {"Price", 0}});
                t.item(a.name, 0, 0, row);
            }
            ASSERT_TRUE(t.strips(c.sortBy.isEmpty() ? "N" : "Y"));
            QString strips;
            for (const QString& d : t.jobDumps())
                if (!DriveWorld::numberOf(d).isEmpty()) strips += DriveWorld::linesOf(d).join('\n') + '\n';
            for (const QString& mark : c.dishMarks) EXPECT_TRUE(strips.contains(mark)) << strips.toStdString();
            for (const Taste& a : c.tastes) {
                SCOPED_TRACE(a.name.toStdString());
                const bool returnForm = a.aloneCell.startsWith("[退]");
                int alone = 0;
                for (const QString& d : t.jobDumps()) {
                    const QString lines = DriveWorld::linesOf(d).join('\n');
                    if (DriveWorld::numberOf(d).isEmpty() || !lines.contains(a.name)) continue;
                    // Listed on its dish's strip or alone, never a rush call.
                    if (!returnForm) {
                        for (const char* form : {"[快]", "快上", "[退]"})
                            EXPECT_FALSE(lines.contains(form)) << lines.toStdString();
                    }
                    if (!lines.contains("cell " + a.aloneCell)) continue;
                    ++alone;
                    EXPECT_EQ(inkOf(d, a.name), layout.red || returnForm ? "red" : "black") << d.toStdString();
                }
                EXPECT_EQ(alone, c.alone || layout.unitsLeaveAddOns ? 1 : 0) << strips.toStdString();
            }
            CustApp.clear();
        }
    }
}

// An add-on or taste on a strip of its own takes as its dish the nearest row
// before it that is neither an add-on nor a rule row; with none in its round
// it opens the round (its dish went in an earlier one, whatever that was).
// Of 0 it prints its name and remark as the ticket lists it; a negative one
// the return form under a return or when it opens its round (an extra taken
// back), its name and signed quantity under an ordered or rush-called dish
// (never an order for it, never a return); a positive one its item form,
// also after a cancelled extra (a swap). On every layout, and the round's
// ticket says the same.
TEST(StripDriving, AnAddOnAloneTakesItsDishFromTheRowsBefore) {
    enum class Form { Listed, Return, Order };
    struct Row {
        QString name, type;
        QVariant qty;
        double amt;
        QString remark;
    };
    struct Alone {
        QString name;
        Form form;
        QString cell;  // its item cell where every layout agrees
    };
    struct Scene {
        QString name;
        std::optional<double> earlierDish;  // the dish, in the round before
        std::vector<Row> rows;
        std::vector<Alone> alone;
        QStringList ticket;  // table rows of the ticket, in order
    };
    const Row pearls{"加珍珠", "A1", 1, 10, ""};
    const Alone pearlsAlone{"加珍珠", Form::Order, "加珍珠|1"};
    std::vector<Scene> scenes;
    for (const auto& [dish, qty] : std::vector<std::pair<const char*, double>>{{"ordered", 1}, {"rush-called", 0}, {"returned", -1}}) {
        const QString before = QStringLiteral("opening its round, dish %1 before, ").arg(dish);
        scenes.push_back({before + "0", qty, {{"去冰", "T1", 0, 0, "少一點"}, pearls},
                          {{"去冰", Form::Listed, "去冰-少一點|"}, pearlsAlone},
                          {"|-去冰-少一點 |", " -(加珍珠)|1"}});
        scenes.push_back({before + "1", qty, {{"去冰", "T1", 1, 0, "少一點"}, pearls},
                          {{"去冰", Form::Order, ""}, pearlsAlone},
                          {" -(去冰) -[少一點]|1", "|-加珍珠 |"}});
        scenes.push_back({before + "-1", qty, {{"去冰", "T1", -1, 0, "少一點"}, pearls},
                          {{"去冰", Form::Return, ""}, pearlsAlone},
                          {" -(去冰)<少一點> 退1份|退", " -(加珍珠)|1"}});
    }
    scenes.push_back({"NULL and text opening the round", std::nullopt,
                      {{"少冰", "TN", QVariant(), 0, ""}, {"加蛋", "AN", "兩顆", 0, ""}},
                      {{"少冰", Form::Listed, "少冰|"}, {"加蛋", Form::Listed, "加蛋|"}},
                      {"|-少冰 |", "|-加蛋 |"}});
    // Neither the rule row nor the taste is the negative add-on's dish.
    scenes.push_back({"a rule row and a taste between a return and its negative add-on", std::nullopt,
                      {{"排骨飯", "IT", -1, -90, ""}, {"------", "IT", 0, 0, ""}, {"去冰", "T1", 0, 0, "少一點"},
                       {"加蒜", "A1", -1, -10, ""}},
                      {{"去冰", Form::Listed, "去冰-少一點|"}, {"加蒜", Form::Return, ""}},
                      {"排骨飯 退1份|退", "|-去冰-少一點 |", " -(加蒜) 退1份|退"}});
    // Nor the negative add-on before it: the dish is a rush call.
    scenes.push_back({"two negative add-ons after a rush call", std::nullopt,
                      {{"牛肉麵", "IT", 0, 0, ""}, {"加蒜", "A1", -1, -10, ""}, {"去醬", "T1", -1, 0, ""}},
                      {{"加蒜", Form::Listed, "加蒜|-1"}, {"去醬", Form::Listed, "去醬|-1"}},
                      {"牛肉麵 0份|快", "|-加蒜 去醬 |"}});
    // Behind a rule row under an ordered dish: a negative add-on, on the
    // ticket as on the strips.
    scenes.push_back({"a rule row between an ordered dish and its negative add-on", std::nullopt,
                      {{"排骨飯", "IT", 1, 90, ""}, {"------", "IT", 0, 0, ""}, {"加蒜", "A1", -1, -10, "少"}},
                      {{"加蒜", Form::Listed, "加蒜-少|-1"}},
                      {"排骨飯|1", " -(加蒜) -[少]|-1"}});
    // The guest swaps an extra on a dish sent earlier: the new one is an
    // order of its own, not part of the return.
    scenes.push_back({"a swap of extras", 1.0,
                      {{"加蒜", "A1", -1, -10, ""}, {"加起司", "A1", 1, 15, ""}},
                      {{"加蒜", Form::Return, ""}, {"加起司", Form::Order, "加起司|1"}},
                      {" -(加蒜) 退1份|退", " -(加起司)|1"}});
    std::vector<StripLayoutCase> layouts = stripLayouts();
    layouts.push_back({"grouped", [](DriveWorld& t) { t.param("KPSortByType", "ITEM"); }, {}});
    for (const StripLayoutCase& layout : layouts) {
        for (const Scene& c : scenes) {
            SCOPED_TRACE(std::string(layout.name) + ", " + c.name.toStdString());
            DriveWorld t;
            layout.arrange(t);
            if (c.earlierDish) dishInTheRoundBefore(t, layout, "牛肉麵", *c.earlierDish, 120);
            for (const Row& r : c.rows) {
                QVariantMap row = layout.everyRow;
                row.insert({{"ItemType", r.type}, {"Qty", r.qty}, {"Remark", r.remark}, {"Price", r.amt}});
                t.item(r.name, 0, r.amt, row);
            }
            ASSERT_TRUE(t.strips("Y"));
            const QStringList dumps = t.jobDumps();
            ASSERT_FALSE(dumps.isEmpty());
            if (QString(layout.name) == "standard") {
                QStringList ticket;
                for (const QString& l : DriveWorld::linesOf(dumps.front()))
                    if (l.startsWith("cell ") && !l.contains("數量")) ticket << l.mid(5);
                EXPECT_EQ(ticket, c.ticket);
            }
            for (const Alone& a : c.alone) {
                SCOPED_TRACE(a.name.toStdString());
                QStringList own;  // the strips whose item cell is this row's
                for (const QString& d : dumps) {
                    if (DriveWorld::numberOf(d).isEmpty()) continue;
                    for (const QString& l : DriveWorld::linesOf(d))
                        if (l.startsWith("cell " + a.name) || l.startsWith("cell [退]" + a.name) ||
                            l.startsWith("cell [快]" + a.name)) {
                            own << d;
                            if (!a.cell.isEmpty()) {
                                EXPECT_EQ(l, "cell " + a.cell);
                            } else if (a.form == Form::Return) {
                                EXPECT_TRUE(l.startsWith("cell [退]")) << l.toStdString();
                            } else {
                                EXPECT_NE(l, "cell " + a.name + "|");
                            }
                        }
                }
                ASSERT_EQ(own.size(), 1);
                const QString lines = DriveWorld::linesOf(own.front()).join('\n');
                const bool red = layout.red || (a.form == Form::Return && !layout.returnsBlack);
                EXPECT_EQ(inkOf(own.front(), a.name), red ? "red" : "black") << lines.toStdString();
                if (a.form != Form::Return) {
                    for (const char* form : {"[快]", "快上", "[退]"}) EXPECT_FALSE(lines.contains(form)) << lines.toStdString();
                }
            }
            CustApp.clear();
        }
    }
}

namespace {

// What a printout says of a row.
enum class Reads { Order, Rush, Return, WithDish, Negative, Absent };

const char* readsName(Reads r) {
    static const char* const names[] = {"order", "rush call", "return", "with its dish", "negative add-on", "absent"};
    return names[static_cast<int>(r)];
}

// The row named `name` of quantity `qty` on the ticket's table rows: on the
// add-on line it is listed with its dish; a negative quantity on a line of
// its own without "退" is a negative add-on.
Reads ticketReading(const QStringList& cells, const QString& name) {
    for (const QString& c : cells) {
        if (!c.contains(name)) continue;
        if (c.startsWith(u'|')) return Reads::WithDish;
        if (c.endsWith(QStringLiteral("|退"))) return Reads::Return;
        if (c.endsWith(QStringLiteral("|快"))) return Reads::Rush;
        return c.section(u'|', -1).startsWith(u'-') ? Reads::Negative : Reads::Order;
    }
    return Reads::Absent;
}

// The row on the strips: the strip whose item cell it is, or listed on
// another's. Alone with no quantity it reads as its dish lists it, unless
// it is negative: a bare name orders it.
Reads stripReading(const QStringList& dumps, const QString& name, double qty) {
    bool listed = false;
    for (const QString& d : dumps) {
        if (DriveWorld::numberOf(d).isEmpty()) continue;
        for (const QString& l : DriveWorld::linesOf(d)) {
            if (!l.startsWith(QStringLiteral("cell "))) continue;
            const QString cell = l.mid(5);
            if (cell.startsWith(QStringLiteral("[退]") + name)) return Reads::Return;
            if (cell.startsWith(QStringLiteral("[快]") + name)) return Reads::Rush;
            if (cell.startsWith(name + u'|') || cell.startsWith(name + u'-')) {
                const QString q = cell.section(u'|', 1, 1).trimmed();
                if (q.startsWith(u'-')) return Reads::Negative;
                if (q.isEmpty()) return qty < 0 ? Reads::Order : Reads::WithDish;
                return Reads::Order;
            }
            listed = listed || cell.contains(name);
        }
    }
    return listed ? Reads::WithDish : Reads::Absent;
}

}  // namespace

// Each row of a round reads alike on the order ticket and on the strips of
// every drawn layout: an order, a rush call, a return, with its dish
// (listed under it, or printed as it lists it), a negative add-on, or not
// printed. A row listed under its dish on the ticket may print alone on a
// strip (after a rush call), and then reads as its dish lists it. (The long
// pass prints every row on a strip of its own, skips none and folds none:
// the tests of single rows cover it.)
TEST(StripDriving, EachRowOfARoundReadsAlikeOnTheTicketAndEveryStrip) {
    struct Row {
        QString name, type;
        QVariant qty;
        double amt;
        QVariantMap more;
        Reads ticket, strips;
    };
    struct Round {
        const char* name;
        std::optional<double> earlierDish;  // the dish, in the round before
        QMap<QString, QString> params;
        std::vector<Row> rows;
    };
    using R = Reads;
    const std::vector<Round> rounds = {
        {"plain", std::nullopt, {},
         {{"排骨飯", "IT", 1, 90, {}, R::Order, R::Order},
          {"加蛋", "A1", 1, 10, {}, R::WithDish, R::WithDish},
          {"去冰", "T1", 0, 0, {{"Remark", "少一點"}}, R::WithDish, R::WithDish},
          {"牛肉麵", "IT", 0, 0, {}, R::Rush, R::Rush},
          {"炒飯", "IT", -1, -80, {}, R::Return, R::Return}}},
        {"a swap of extras on a dish sent earlier", 1.0, {},
         {{"加蒜", "A1", -1, -10, {}, R::Return, R::Return}, {"加起司", "A1", 1, 15, {}, R::Order, R::Order}}},
        {"a rule row between a dish and its negative add-on", std::nullopt, {},
         {{"排骨飯", "IT", 1, 90, {}, R::Order, R::Order},
          {"------", "IT", 0, 0, {}, R::Absent, R::Absent},
          {"去醬", "T1", -1, 0, {}, R::Negative, R::Negative}}},
        {"negative add-ons after a rush call", std::nullopt, {},
         {{"牛肉麵", "IT", 0, 0, {}, R::Rush, R::Rush},
          {"加蒜", "A1", -1, -10, {}, R::WithDish, R::Negative},
          {"少鹽", "TN", QVariant(), 0, {}, R::WithDish, R::WithDish}}},
        {"tastes and a new extra opening the round", 0.0, {},
         {{"少冰", "TN", "", 0, {}, R::WithDish, R::WithDish}, {"加珍珠", "A1", 1, 10, {}, R::Order, R::Order}}},
        {"a ticket sorted by type", std::nullopt, {{"KPSortByType", "Y"}},
         {{"排骨飯", "IT", 1, 90, {}, R::Order, R::Order},
          {"去醬", "T1", -1, 0, {}, R::Negative, R::WithDish},
          {"炒飯", "IT", -1, -80, {}, R::Return, R::Return}}},
        {"a held-back dish", std::nullopt, {{"KPFire", "Y"}},
         {{"牛排", "IT", 1, 500, {{"Remark", "^等通知"}}, R::Absent, R::Absent},
          {"加蒜", "A1", -1, -10, {}, R::Absent, R::Absent},
          {"湯", "IT", 1, 30, {}, R::Order, R::Order}}},
        {"a skipped return", std::nullopt, {{"KPReturnNoSlip", "Y"}},
         {{"排骨飯", "IT", -1, -90, {}, R::Return, R::Absent},
          {"加起司", "A1", 1, 15, {}, R::WithDish, R::Absent},
          {"------", "IT", 0, 0, {}, R::Absent, R::Absent},
          {"去醬", "T1", -1, 0, {}, R::Return, R::Absent},
          {"加蛋", "A1", 1, 10, {}, R::Order, R::Order}}},
    };
    for (const StripLayoutCase& layout : stripLayouts()) {
        if (QString(layout.name) == "long") continue;
        for (const Round& round : rounds) {
            SCOPED_TRACE(std::string(layout.name) + ", " + round.name);
            DriveWorld t;
            layout.arrange(t);
            for (auto it = round.params.begin(); it != round.params.end(); ++it) t.param(it.key(), it.value());
            if (round.earlierDish) dishInTheRoundBefore(t, layout, "紅茶", *round.earlierDish, 30);
            for (const Row& r : round.rows) {
                QVariantMap row = layout.everyRow;
                row.insert(r.more);
                row.insert({{"ItemType", r.type}, {"Qty", r.qty}, {"Price", r.amt}});
                t.item(r.name, 0, r.amt, row);
            }
            ASSERT_TRUE(t.strips("Y"));
            const QStringList dumps = t.jobDumps();
            ASSERT_FALSE(dumps.isEmpty());
            QStringList ticket;
            for (const QString& l : DriveWorld::linesOf(dumps.front()))
                if (l.startsWith("cell ") && !l.contains("數量")) ticket << l.mid(5);
            for (const Row& r : round.rows) {
                if (r.name == "------") continue;
                SCOPED_TRACE(r.name.toStdString());
                if (QString(layout.name) == "standard") {
                    EXPECT_STREQ(readsName(ticketReading(ticket, r.name)), readsName(r.ticket)) << ticket.join('\n').toStdString();
                }
                EXPECT_STREQ(readsName(stripReading(dumps.mid(1), r.name, r.qty.toDouble())), readsName(r.strips));
            }
            CustApp.clear();
        }
    }
}

// A unit quantity no kitchen orders prints one strip of the whole quantity
// and an error record naming order, item and quantity; the round goes on.
TEST(StripDriving, AQuantityBeyondTheUnitsPrintsOneStrip) {
    for (const double qty : {1000.0, 2147483648.0, 1e18}) {
        SCOPED_TRACE(qty);
        DriveWorld t;
        t.item("紅茶", qty, 30 * qty, {{"ItemType", "PS"}});
        t.item("牛肉麵", 2, 240, {{"ItemType", "PS"}});
        EXPECT_TRUE(t.strips());
        EXPECT_EQ(t.heads(), (QStringList{"熱炒 0001  A5-0031", "熱炒 0002-1  A5-0031", "熱炒 0002-2  A5-0031"}));
        EXPECT_TRUE(t.stripLines().at(0).contains("cell 紅茶|" + text::shortestDecimal(qty)));
        EXPECT_EQ(t.mark("紅茶") + ' ' + t.mark("牛肉麵"), "0001 0002");
        const QString errors = t.errorLog();
        EXPECT_EQ(errors.count("處理程序: (PrintKPort)"), 1);
        EXPECT_TRUE(errors.contains("A5-0031") && errors.contains("紅茶") && errors.contains(text::shortestDecimal(qty)))
            << errors.toStdString();
    }
    EXPECT_EQ(render::unitCount(999), 999);
    EXPECT_EQ(render::unitCount(999.9), 999);
    EXPECT_FALSE(render::unitCount(1000));
    EXPECT_FALSE(render::unitCount(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(render::unitCount(std::nan("")));
}

// A stop request lets the job finish, in every pass. Only one overdue (the
// grace time passed while a strip was handed over) ends it, at the next row:
// False, a unit row prints all its units first and keeps its number, the
// rows after it get none, and the text log names the round once.
TEST(StripDriving, AStopRequestEndsTheJobOnlyWhenOverdueAndOnlyBetweenRows) {
    struct Case {
        const char* name;
        QString sortBy, longSize, printList;
        int strips;     // of 牛肉麵 (three units in the per-row pass)
        QString head;   // the first strip
    };
    const std::vector<Case> cases = {
        {"units", "", "N", "N", 3, "熱炒 0001-1  A5-0031"},
        {"long", "", "Y", "N", 1, "0001  桌號: A5-0031"},
        {"grouped", "ITEM", "N", "Y", 1, "熱炒 0001  A5-0031"},
    };
    for (const Case& c : cases) {
        for (const bool overdue : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (overdue ? " overdue" : " in grace"));
            DriveWorld t;
            TitleRefusingSpooler spooler(*t.spooler, "never");
            t.printThrough(spooler);
            t.param("KPSortByType", c.sortBy);
            t.param("KPLongSize", c.longSize);
            t.item("牛肉麵", 3, 360, {{"ItemType", "PS"}, {"TypeNo", 1}});
            t.item("紅茶", 1, 30, {{"TypeNo", 2}});
            os::onStopSignal([] {});
            spooler.beforeSubmit = [&, raised = false](const QString& title) mutable {
                if (raised || !title.contains("菜條號")) return;
                raised = true;
                std::raise(SIGTERM);
                ASSERT_TRUE(os::stopRequested());
                if (overdue) t.env.clock.advance(os::kStopGraceMs);
            };
            EXPECT_EQ(t.strips(c.printList), !overdue);
            os::onStopSignal({});
            const QStringList heads = t.heads();
            ASSERT_EQ(heads.size(), c.strips + (overdue ? 0 : 1)) << heads.join(' ').toStdString();
            EXPECT_EQ(heads.first(), c.head);
            EXPECT_EQ(t.mark("牛肉麵") + ' ' + t.mark("紅茶"), overdue ? "0001 " : "0001 0002");
            EXPECT_EQ(t.textLog().count("中斷未印完的送廚單"), overdue ? 1 : 0) << t.textLog().toStdString();
            EXPECT_FALSE(t.w->vsp().IsDocOpen());
        }
    }
}

// The service continuing a round that no ticket mark marks yet prints no
// strip for a row whose strip number is stored, in every pass, and records
// no reprint; the operator's reprint prints it as "補" with its record.
TEST(StripDriving, AContinuedRoundPrintsOnlyTheRowsWithoutANumber) {
    struct Case {
        const char* name;
        QString sortBy, longSize, printList;
        QVariant addOnMark;  // the long strip lists a set's add-ons unmarked
        QString reprints;    // records of the operator's reprint
    };
    const std::vector<Case> cases = {
        {"per row", "", "N", "N", "0042", "1"},
        {"long", "", "Y", "N", {}, "0"},
        {"grouped", "ITEM", "N", "Y", "0042", "1"},
    };
    for (const Case& c : cases) {
        for (const bool continues : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (continues ? " continued" : " reprinted"));
            DriveWorld t;
            t.param("KPSortByType", c.sortBy);
            t.param("KPLongSize", c.longSize);
            t.item("牛肉麵", 1, 120, {{"ItemType", "S1"}, {"TypeNo", 1}, {"KSMark", "0042"}});
            t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 1}, {"KSMark", c.addOnMark}});
            t.item("紅茶", 1, 30, {{"TypeNo", 2}});
            render::RoundResume resume;
            resume.continues = continues;
            t.w->setKPortResume(resume);
            EXPECT_TRUE(t.strips(c.printList));
            const QString heads = t.heads().join(' ');
            EXPECT_EQ(heads.contains("0042"), !continues) << heads.toStdString();
            EXPECT_EQ(t.heads().size(), continues ? 1 : 2) << heads.toStdString();
            EXPECT_EQ(t.mark("紅茶"), "0001");
            EXPECT_EQ(t.value("SELECT Count(*) FROM xxAPLOG"), continues ? "0" : c.reprints);
        }
    }
}

// The customer copy: the same strip again and a log line.
TEST(StripDriving, CustomerCopy) {
    DriveWorld t;
    CustApp = "ZR";
    t.item("炒飯", 1, 80, {{"RefKPType", "KHOT"}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    EXPECT_TRUE(t.strips());
    EXPECT_EQ(t.heads(), (QStringList{"熱炒 0001  A5-0031", "熱炒 0001  A5-0031"}));
    EXPECT_TRUE(t.textLog().contains("ZR菜條副本:炒飯"));
    CustApp.clear();
}

// The grouped pass over both database kinds: equal rows share a strip and
// a number, NULL matching NULL, a group that differs only in its caption
// keeps its own number; an item with its add-on takes them onto a strip of
// its own, and a free row prints "[招待]" on a strip of its own. Every strip
// shows the order and no error is recorded.
namespace {
class GroupedMarks : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};
}  // namespace

TEST_P(GroupedMarks, EveryGroupItsOwnNumber) {
    DriveWorld t(GetParam());
    t.param("KPSortByType", "ITEM");
    t.item("炒飯", 1, 80, {{"Remark", QVariant()}});
    t.item("炒飯", 2, 160, {{"Remark", QVariant()}});
    t.item("湯麵", 1, 90, {{"PriceCap", "大"}});
    t.item("湯麵", 1, 90, {{"PriceCap", "小"}});
    t.item("炒飯", 1, 80, {{"Remark", QVariant()}});
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    t.item("炒飯", 1, 0, {{"Remark", QVariant()}, {"DelMark", "F"}});
    ASSERT_TRUE(t.strips("Y"));
    const auto strips = t.stripLines();
    EXPECT_EQ(strips.size(), 5u);
    EXPECT_EQ(t.value("SELECT count(DISTINCT KSMark) FROM ORDERI WHERE ItemName = '炒飯'").toInt(), 3);
    EXPECT_EQ(t.value("SELECT count(DISTINCT KSMark) FROM ORDERI WHERE ItemName = '湯麵'").toInt(), 2);
    EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NULL").toInt(), 0);
    QStringList cells;
    for (const QStringList& l : strips)
        for (const QString& c : l)
            if (c.startsWith("cell ")) cells << c;
    QStringList expected{"cell 炒飯[招待]|1", "cell 炒飯|1", "cell 炒飯|3", "cell |/加蛋", "cell 湯麵-大|1",
                         "cell 湯麵-小|1"};
    cells.sort();
    expected.sort();
    EXPECT_EQ(cells, expected);
    // 加蛋 is on its item's strip and carries its number.
    const QString egg = t.mark("加蛋");
    EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark = ?", {egg}).toInt(), 2);
    for (const QString& h : t.heads()) EXPECT_TRUE(h.endsWith("A5-0031")) << h.toStdString();
    EXPECT_EQ(t.errorLog(), "");
}

// An item that takes an add-on prints alone, apart from the group of its
// equals: its strip refused, its row keeps no number, though the group's
// strip (printed before or after it, as the kind sorts NULL) is marked.
TEST_P(GroupedMarks, ARefusedStripOfAnItemWithItsAddOnLeavesItsRowWithoutANumber) {
    DriveWorld t(GetParam());
    TitleRefusingSpooler refusing(*t.spooler, "never");
    refusing.refuses = [](const QString& title, const QByteArray& document) {
        return !DriveWorld::numberOf(title).isEmpty() && document.contains("加蛋");
    };
    t.printThrough(refusing);
    t.param("KPSortByType", "ITEM");
    t.item("牛肉麵", 1, 120);
    t.item("牛肉麵", 1, 120);
    t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
    EXPECT_FALSE(t.strips("Y"));
    EXPECT_EQ(t.stripLines().size(), 1u);
    const QString group = t.value("SELECT KSMark FROM ORDERI WHERE ListNo = 1");
    EXPECT_FALSE(group.isEmpty());
    EXPECT_EQ(t.value("SELECT KSMark FROM ORDERI WHERE ListNo = 2"), "");
    EXPECT_EQ(t.mark("加蛋"), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GroupedMarks, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);

// In the grouped pass an add-on stays with its dish: the 加蛋 ordered with
// the first 牛肉麵 prints on that strip only, at the place its group takes
// in menu order, and the equal 牛肉麵 without add-on is a group of its own
// whose mark does not touch the first. An add-on no printed item takes
// (first row, after a rule row, a held-back item or a rush call, after a
// red return) prints on a strip of its own.
TEST(StripDriving, GroupedAddOnsStayWithTheirDish) {
    struct Case {
        const char* name;
        std::function<void(DriveWorld&)> arrange;
        QStringList strips;  // each strip's item cells, in print order
    };
    const std::vector<Case> cases = {
        {"with its dish",
         [](DriveWorld& t) {
             t.item("牛肉麵", 1, 120, {{"TypeNo", 2}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 9}});
             t.item("排骨飯", 1, 90, {{"TypeNo", 1}});
             t.item("牛肉麵", 1, 120, {{"TypeNo", 2}});
         },
         {"排骨飯|1", "牛肉麵|1", "牛肉麵|1 + |/加蛋"}},
        {"first row",
         [](DriveWorld& t) {
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 2}});
             t.item("排骨飯", 1, 90, {{"TypeNo", 1}});
         },
         {"排骨飯|1", "加蛋|1"}},
        {"after a rule row",
         [](DriveWorld& t) {
             t.item("排骨飯", 1, 90, {{"TypeNo", 1}});
             t.item("---", 1, 0, {{"TypeNo", 1}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 2}});
         },
         {"排骨飯|1", "加蛋|1"}},
        {"after a held-back item",
         [](DriveWorld& t) {
             t.param("KPFire", "Y");
             t.item("牛排", 1, 500, {{"Remark", "^等通知"}, {"TypeNo", 1}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 2}});
         },
         {"加蛋|1"}},
        {"after a rush call",
         [](DriveWorld& t) {
             t.item("排骨飯", 0, 0, {{"TypeNo", 1}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 2}});
         },
         {"[快]排骨飯|快上", "加蛋|1"}},
        {"after a red return",
         [](DriveWorld& t) {
             t.item("排骨飯", -1, -90, {{"TypeNo", 1}});
             t.item("加蛋", 1, 10, {{"ItemType", "A1"}, {"TypeNo", 2}});
         },
         {"[退]排骨飯  -1|[退]", "加蛋|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        t.param("KPSortByType", "ITEM");
        c.arrange(t);
        ASSERT_TRUE(t.strips("Y"));
        QStringList strips;
        for (const QStringList& l : t.stripLines()) {
            QStringList cells;
            for (const QString& line : l)
                if (line.startsWith("cell ")) cells << line.mid(5);
            strips << cells.join(" + ");
        }
        QStringList expected = c.strips;
        // Equal places in menu order may come either way.
        if (c.strips.size() == 3) {
            std::sort(strips.begin() + 1, strips.end());
            std::sort(expected.begin() + 1, expected.end());
        }
        EXPECT_EQ(strips, expected);
        // Every strip's number is on its own rows only: the item and the
        // add-ons it carries.
        const QStringList dumps = t.jobDumps();
        for (const QString& d : dumps) {
            const QString number = DriveWorld::numberOf(d);
            if (number.isEmpty()) continue;
            const int rows = t.value("SELECT count(*) FROM ORDERI WHERE KSMark = ?", {number}).toInt();
            EXPECT_EQ(rows, d.contains("/加蛋") ? 2 : 1) << number.toStdString();
        }
        EXPECT_FALSE(t.mark("加蛋").isEmpty());
        EXPECT_EQ(t.errorLog(), "");
    }
}
