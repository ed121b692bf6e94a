// The start-up test and the single-port test over kitchen ports, on folder
// printers.

#include "slipworld.h"

#include "service/printertests.h"

#include <gtest/gtest.h>
#include <optional>

namespace kp::service {
namespace {

// The cases vary the code, the type and the printer; the two flags stay Y and N and the last field
// stays empty.
KitchenPort port(const char* code, const char* type, const QString& printer) {
    return {QString::fromUtf8(code), QString::fromUtf8(type), printer, QStringLiteral("Y"), QStringLiteral("N"), {}};
}

// Four printers are installed, so another name, such as NOPE, fails as not installed. The world is
// built in the return statement itself, which places it straight in the caller's variable: the
// slip's log callback holds its address, so it must not move.
test::SlipWorld world() {
    return test::SlipWorld({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("CPrinter"),
                            QStringLiteral("LBL")});
}

// P1 comes twice but gets one slip. P2 gets none, because K3 (PLIST58) comes first and K4, whose
// type does print, is no longer asked. The network printer and the empty name are passed over, and
// LBL is listed without a slip.
TEST(StartUpTest, OneSlipPerDistinctReceiptPrinterDecidedByItsFirstPort) {
    test::SlipWorld w = world();
    const QString network = QStringLiteral("\\\\srv\\kitchen");
    const std::vector<KitchenPort> ports{
        port("K1", "EPSONTM", QStringLiteral("P1")),      port("K2", "EPSONTM", QStringLiteral("P1")),
        port("K3", "PLIST58", QStringLiteral("P2")),      port("K4", "EPSONTM", QStringLiteral("P2")),
        port("K5", "EPSON2C", network),                   port("K6", "PLIST", QString()),
        port("K7", "EPSONP2", QStringLiteral("CPrinter")), port("K8", "WINP35", QStringLiteral("LBL")),
        port("K9", "PLIST", QStringLiteral("NOPE")),
    };
    OrderIRecord fvOrderI;
    // The pass and the slip write to the same list, so the check below also fixes the order of
    // their lines.
    const auto log = [&w](const QString& type, const QString& msg) { w.log << type + u'|' + msg; };

    const QStringList listed = startUpTestPass(ports, fvOrderI, *w.slip, log);

    // Listed means met, not printed: P2 and LBL had no slip and NOPE failed.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("CPrinter"),
                                   QStringLiteral("LBL"), QStringLiteral("NOPE")}));
    EXPECT_EQ(w.jobCount(QStringLiteral("P1")), 1);
    EXPECT_EQ(w.jobCount(QStringLiteral("P2")), 0);
    EXPECT_EQ(w.jobCount(QStringLiteral("CPrinter")), 1);
    EXPECT_EQ(w.jobCount(QStringLiteral("LBL")), 0);
    // NOPE leaves three lines: the announcement, the slip's own complaint and the pass's verdict.
    // The failure is logged, not thrown.
    EXPECT_EQ(w.log, (QStringList{QStringLiteral("啟動測試|P1廚房印表機"), QStringLiteral("啟動測試|CPrinter廚房印表機"),
                                  QStringLiteral("啟動測試|NOPE廚房印表機"), QStringLiteral("列印失敗|NOPE未安裝"),
                                  QStringLiteral("啟動測試|啟動測試失敗NOPE")}));
    // Each slip names its own printer.
    EXPECT_TRUE(w.jobText(QStringLiteral("P1")).contains(QStringLiteral("\"廚房印表機:P1\"")));
    EXPECT_TRUE(w.jobText(QStringLiteral("CPrinter")).contains(QStringLiteral("\"廚房印表機:CPrinter\"")));
    // The slips share this record, so it ends with the last one tried, although that one never
    // printed.
    EXPECT_EQ(fvOrderI.PriceCap, QStringLiteral("廚房印表機:NOPE"));
    EXPECT_EQ(fvOrderI.OrderPID, QStringLiteral("印表服務啟動測試"));
}

TEST(StartUpTest, EmptyPortListPrintsNothing) {
    test::SlipWorld w = world();
    OrderIRecord fvOrderI;
    EXPECT_TRUE(startUpTestPass({}, fvOrderI, *w.slip, [](const QString&, const QString&) {}).isEmpty());
    EXPECT_EQ(w.vsp->document(), nullptr);
}

TEST(StartUpTest, RawTicketsTurnItOff) {
    struct Case {
        std::optional<QString> stored;
        bool wanted;
    };
    // A missing parameter leaves the test on, and a small y turns it off just as Y does.
    for (const Case& c : {Case{std::nullopt, true}, Case{QStringLiteral("N"), true}, Case{QStringLiteral("y"), false},
                          Case{QStringLiteral("Y"), false}}) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<missing>")).toStdString());
        const ParamReader param = [&c](const QString& id, QString& value) {
            EXPECT_EQ(id, QStringLiteral("KPPrintESC"));
            if (!c.stored) return false;
            value = *c.stored;
            return true;
        };
        EXPECT_EQ(startUpTestWanted(param), c.wanted);
    }
}

TEST(PortTest, PrintsOnlyForTicketPortsAndTakesAnyName) {
    struct Case {
        KitchenPort port;
        int jobs;
        QStringList log;
    };
    // PLIST gets no slip here, though the start-up pass does try a PLIST printer.
    const Case cases[] = {
        {port("K1", "EPSONTM", QStringLiteral("P1")), 1, {}},
        {port("K1", "PLIST", QStringLiteral("P1")), 0, {}},
        {port("K1", "EPSON2C", QStringLiteral("P1")), 0, {}},
        // A network name is not passed over here: it is looked up like any other.
        {port("K1", "EPSONTM", QStringLiteral("\\\\srv\\P1")), 0, {QStringLiteral("列印失敗|\\\\srv\\P1未安裝")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.port.KPortType + u' ' + c.port.KPortName).toStdString());
        test::SlipWorld w = world();
        OrderIRecord fvOrderI;
        printPortTest(c.port, fvOrderI, *w.slip);
        EXPECT_EQ(w.jobCount(QStringLiteral("P1")), c.jobs);
        EXPECT_EQ(w.log, c.log);
        EXPECT_EQ(fvOrderI.PriceCap, QStringLiteral("廚房印表機:") + c.port.KPortName);
    }
}

}  // namespace
}  // namespace kp::service
