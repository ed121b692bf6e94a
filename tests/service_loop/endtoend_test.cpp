// The service end to end on both database kinds: an order round written by
// a terminal prints as a ticket on a folder printer and gets its KPMark.

#include "loopwindow.h"

#include "platform/ui/flexgrid.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kp::service {
namespace {

using test::DbKind;

class EndToEndTest : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override { KP_REQUIRE_DB_KIND(GetParam()); }
};

QStringList jobsOn(const test::LoopWindow& t, const char* printer) {
    return QDir(t.printers->root() + u'/' + QLatin1String(printer))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

TEST_P(EndToEndTest, OrderRoundsPrintOnTheFolderPrinterAndAreMarked) {
    test::LoopWindow t(GetParam());
    t.world.kitchenPort(QStringLiteral("K1"), QStringLiteral("EPSONTM"), QStringLiteral("K1"));
    t.world.header(QStringLiteral("A1"));
    const qint64 a1 = t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"));
    t.world.item(QStringLiteral("A1"), QStringLiteral("12:00:00"), QStringLiteral("K1"), QStringLiteral("湯"));
    fmGaldrum& w = t.open(true);

    t.world.env.clock.advance(30000);  // the delayed start
    // Start prints the start-up test slip, then its first scan the ticket.
    const QStringList started = jobsOn(t, "K1");
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started.at(0).contains(QStringLiteral("印表服務啟動測試")));
    EXPECT_EQ(t.world.markOf(a1), QStringLiteral("0001"));

    // A terminal writes the next round while the service runs.
    t.world.header(QStringLiteral("A2"));
    const qint64 a2 = t.world.item(QStringLiteral("A2"), QStringLiteral("12:10:00"), QStringLiteral("K1"));
    t.runTicks(4);
    EXPECT_EQ(jobsOn(t, "K1").size(), 3);
    EXPECT_EQ(t.world.markOf(a2), QStringLiteral("0002"));
    ASSERT_EQ(w.fg1->Rows(), 3);
    EXPECT_EQ(w.fg1->TextMatrix(2, 4), QStringLiteral("0002"));
    EXPECT_EQ(t.world.errorLog(), QString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndTest, ::testing::ValuesIn(test::allDbKinds()), test::dbKindName);

}  // namespace
}  // namespace kp::service
