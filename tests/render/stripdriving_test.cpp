// The strips of a PrintKPort job: the pass, numbers and marks, reprints,
// units, red strips, skips and the add-ons, on the recording back end.

#include "titlerefusingspooler.h"
#include "ticketworld.h"

#include "foundation/globals.h"
#include "platform/text/numbers.h"
#include "platform/core/error.h"
#include "platform/printdoc/recording.h"
#include "render/ticket/portslipseries.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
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
    void nextNumber(qint64 no) {
        insert(QStringLiteral("xxNO"),
               {{"NoCode", "S1"}, {"NoBy", "20240315"}, {"NoNext", no}, {"FileDate", "2024-03-15"}, {"UpdDate", "2024-03-15"}});
    }
};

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
        {"grouped after a ticket", "ITEM", "N", "Y", {"熱炒 0001  "}},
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
        {"reprint, grouped", "N", "N", "N", "ITEM", "0012", "熱炒 補0012  ", "0012", 1},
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
// drawn for it stays the job's.
TEST(StripDriving, Skips) {
    DriveWorld t;
    t.param("KPReturnNoSlip", "Y");
    t.param("KPFire", "Y");
    t.item("---", 1, 0);
    t.item("------", 1, 0);
    t.item("排骨", -1, -120);
    t.item("燉湯^", 1, 100);
    t.item("牛排", 1, 500, {{"Remark", "^等通知"}});
    t.w->setKPortSlipNo(42);
    EXPECT_TRUE(t.strips());
    EXPECT_EQ(t.jobCount(), 0);
    EXPECT_EQ(t.w->KPortSlipNo(), 1);
    EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NOT NULL AND KSMark <> ''").toInt(), 0);
}

// Every add-on is on exactly one strip number, whatever strip, pass or
// unit rule prints its item.
TEST(StripDriving, EveryAddOnOnOneStrip) {
    struct Case {
        const char* name;
        QString a1ps, itemType, remark, longSize, custApp;
        double qty;
    };
    const std::vector<Case> cases = {
        {"standard", "N", "IT", "", "N", "", 1},
        {"standard units", "N", "PS", "", "N", "", 2},
        {"listing", "Y", "IT", "", "N", "", 1},
        {"listing units", "Y", "PS", "", "N", "", 2},
        {"red", "N", "IT", "!", "N", "", 1},
        {"red units", "Y", "PS", "!", "N", "", 2},
        {"return", "Y", "IT", "", "N", "", -1},
        {"rush", "Y", "IT", "", "N", "", 0},
        {"listing with copy", "Y", "IT", "", "N", "ZR", 1},
        {"standard with copy", "N", "IT", "", "N", "ZR", 1},
        {"long, set head", "N", "S1", "", "Y", "", 1},
        {"long, plain", "N", "IT", "", "Y", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveWorld t;
        CustApp = c.custApp;
        t.param("KP_A1PS", c.a1ps);
        t.param("KPLongSize", c.longSize);
        t.item("牛肉麵", c.qty, 120 * c.qty, {{"ItemType", c.itemType}, {"Remark", c.remark}, {"RefKPType", "KHOT"}});
        t.item("加蛋", 1, 10, {{"ItemType", "A1"}});
        t.item("去冰", 1, 0, {{"ItemType", "TN"}});
        t.item("紅茶", 1, 30);
        EXPECT_TRUE(t.strips());
        static const QRegularExpression number("\\d{4}");
        for (const QString addOn : {"加蛋", "去冰"}) {
            QSet<QString> numbers;
            const QStringList heads = t.heads();
            const QStringList dumps = t.jobDumps();
            for (int i = 0; i < dumps.size(); ++i)
                if (dumps[i].contains(addOn)) numbers.insert(number.match(heads.value(i)).captured());
            EXPECT_EQ(numbers.size(), 1) << addOn.toStdString() << ": " << heads.join(" / ").toStdString();
            // Add-ons listed under a long strip's set head keep no mark.
            if (c.itemType != "S1") {
                EXPECT_FALSE(t.mark(addOn).isEmpty()) << addOn.toStdString();
            }
        }
        EXPECT_TRUE(t.heads().join('/').contains("紅茶") || t.jobDumps().last().contains("紅茶"));
        CustApp.clear();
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
// no document stays open.
TEST(StripDriving, RefusedStrip) {
    DriveWorld t;
    TitleRefusingSpooler refusing(*t.spooler, "菜條號: 0002");
    t.w = std::make_unique<render::frmTMSlip>(refusing, printdoc::PrinterProfiles(t.env.path("profiles.ini")));
    const auto recording = std::make_shared<printdoc::RecordingBackend>();
    t.w->vsp().setBackend(printdoc::OutputKind::Pdf, recording);
    t.item("炒飯", 1, 80);
    t.item("牛肉麵", 1, 120);
    t.item("紅茶", 1, 30);
    EXPECT_FALSE(t.strips());
    EXPECT_EQ(t.heads(), (QStringList{"熱炒 0001  A5-0031", "熱炒 0003  A5-0031"}));
    EXPECT_EQ(t.mark("牛肉麵"), "0002");
    EXPECT_FALSE(t.w->vsp().IsDocOpen());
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

// Grouped marks: only the rows of the group printed, NULL matching NULL,
// and a group that differs only in its caption keeps its own number.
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
    ASSERT_TRUE(t.strips("Y"));
    EXPECT_EQ(t.stripLines().size(), 3u);
    EXPECT_EQ(t.value("SELECT count(DISTINCT KSMark) FROM ORDERI WHERE ItemName = '炒飯'").toInt(), 1);
    EXPECT_FALSE(t.mark("炒飯").isEmpty());
    EXPECT_EQ(t.value("SELECT count(DISTINCT KSMark) FROM ORDERI WHERE ItemName = '湯麵'").toInt(), 2);
    EXPECT_EQ(t.value("SELECT count(*) FROM ORDERI WHERE KSMark IS NULL").toInt(), 0);
    // The group of 3 on one strip.
    bool three = false;
    for (const QStringList& l : t.stripLines()) three = three || l.contains("cell 炒飯|3");
    EXPECT_TRUE(three);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GroupedMarks, ::testing::ValuesIn(kp::test::allDbKinds()), kp::test::dbKindName);
