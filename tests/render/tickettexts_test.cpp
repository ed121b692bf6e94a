// Numbering, titles and the fixed-width texts of the ticket's heading and
// footer.

#include "platform/text/cp950.h"
#include "render/ticket/portslipseries.h"
#include "render/ticket/tickettexts.h"
#include "render/ticket/tickettitle.h"

#include <gtest/gtest.h>

using namespace kp::render;

// A port of up to four characters here becomes NoCode whole, and NoBy is the full date. The
// six-character KP0012 is split: its last four characters become NoCode, and its first two go
// behind the date, which loses its century to make room. NoBy therefore stays at eight characters,
// 240315KP. An empty port gives an empty code but still a dated NoBy.
TEST(TicketNumbers, SeriesByPortLength) {
    struct Case {
        QString port;
        QString code;
        QString by;
    } const cases[] = {
        {"K1", "K1", "20240315"},
        {"KP01", "KP01", "20240315"},
        {"KP0012", "0012", "240315KP"},
        {"", "", "20240315"},
    };
    for (const auto& c : cases) {
        const NumberSeries s = PortSlipSeries(c.port, QStringLiteral("20240315"));
        EXPECT_EQ(s.NoCode, c.code) << c.port.toStdString();
        EXPECT_EQ(s.NoBy, c.by) << c.port.toStdString();
    }
}

// Two equal times give the first-round title and a later second time gives the add-on title. The
// number is padded to four digits, so 12 prints as 0012 and a draw of 0 still prints as 0000.
// Marks Y and P drop the number from a first print, but a reprint under P keeps a coded form of
// it. AK and KA reprints bear the ordinary title instead of the reprint one.
TEST(TicketNumbers, Titles) {
    const QString same = QStringLiteral("2024/03/15 12:00:00");
    const QString later = QStringLiteral("2024/03/15 12:10:00");
    struct Case {
        const char* what;
        QString title;
        QString expected;
    } const cases[] = {
        {"first round", firstPrintTitle("熱炒", 12, same, same, "N"), "熱炒出菜單-0012"},
        {"failed draw", firstPrintTitle("熱炒", 0, same, same, "N"), "熱炒出菜單-0000"},
        {"later round", firstPrintTitle("熱炒", 7, same, later, "N"), "熱炒加點單-0007"},
        {"hidden time mark Y", firstPrintTitle("熱炒", 7, same, later, "Y"), "熱炒出菜單"},
        {"hidden time mark P", firstPrintTitle("熱炒", 7, same, same, "P"), "熱炒出菜單"},
        {"reprint", reprintTitle("熱炒", "HOT", "0007", "N"), "熱炒補印單-0007"},
        {"reprint broadcast AK", reprintTitle("全部", "AK", "0007", "N"), "全部出菜單-0007"},
        {"reprint broadcast KA", reprintTitle("全部", "KA", "0007", ""), "全部出菜單-0007"},
        {"reprint Y", reprintTitle("熱炒", "HOT", "0123", "Y"), "熱炒出菜單"},
        {"reprint P", reprintTitle("熱炒", "HOT", "0123", "P"), "熱炒出菜單-C23"},
        {"document title", ticketDocName("K1", "熱炒", "A5-0031", 0),
         "[出單機_K1][部門_熱炒][桌次_A5-0031] 總單號:0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.title, c.expected) << c.what;
}

// Without Y in the first field the guest text appears only in the cases with a guest count, and
// the order number then moves left to make room. With Y the guest text appears even at a count of
// 0, while a second round shows +1 in its place.
TEST(TicketTexts, OrderLine) {
    struct Case {
        const char* what;
        OrderLineInput in;
        QString expected;
    } const cases[] = {
        {"plain", {"", "", "N", "A5-0031", "A5", 0, ""}, "    A5-0031"},
        {"guests", {"", "", "N", "A5-0031", "A5", 4, "4位"}, " A5-0031  4位"},
        {"table", {"", "", "Y", "A5-0031", "A5", 0, ""}, " 桌: A5"},
        {"table and guests", {"", "", "Y", "A5-0031", "A5", 4, "4位"}, " 桌: A5  4位"},
        {"first round numbered", {"Y", "", "Y", "A5-0031", "A5", 0, "0位"}, " A5-0031 0位"},
        {"second round numbered", {"Y", "1", "N", "A5-0031", "A5", 4, "4位"}, "加點: A5-0031 +1"},
    };
    for (const auto& c : cases) EXPECT_EQ(orderLine(c.in), c.expected) << c.what;
    EXPECT_EQ(guestText("Y", "4"), "4位");
    EXPECT_EQ(guestText("N", "4"), "");
}

// In CP950 a Chinese character takes two bytes, so the label, colon and space fill 6 bytes, S01
// makes 9, and seven spaces bring the time label to offset 16.
TEST(TicketTexts, StaffLineKeepsTheTimeAtByte17) {
    EXPECT_EQ(staffLine("S01", "2024/03/15", "12:05:33"), "點單: S01       時間: 03/15  12:05");
    // Six Chinese characters take 12 bytes where only 10 are free, so the name has to be cut for
    // the time label to stay in place.
    const QString longUser = staffLine("王小明王小明", "2024/03/15", "9:05:00");
    EXPECT_EQ(kp::text::toAnsi(longUser).indexOf(kp::text::toAnsi(QStringLiteral("時間"))), 16);
    // The hour is padded to two digits although the input has one.
    EXPECT_TRUE(longUser.endsWith(QStringLiteral("09:05")));
}

// The line is 24 bytes wide: 8 for the item count, 9 spaces and 7 for the guests. With no guests,
// given as empty text or 0, spaces fill the rest, so 2.5 items take 9 bytes and leave 15.
TEST(TicketTexts, FooterLine) {
    EXPECT_EQ(footerLine(12, "4"), "[共12項]" + QString(4 + 5, u' ') + "人數: 4");
    EXPECT_EQ(kp::text::byteLen(footerLine(12, "4")), 24);
    EXPECT_EQ(footerLine(-2, ""), "[共-2項]" + QString(16, u' '));
    EXPECT_EQ(footerLine(2.5, "0"), "[共2.5項]" + QString(15, u' '));
}

TEST(TicketTexts, AdultsAndChildren) {
    EXPECT_EQ(adultsChildrenLine(3, 0), "[大人: 3位]");
    EXPECT_EQ(adultsChildrenLine(3, 2), "[大人: 3位, 小孩: 2位]");
}
