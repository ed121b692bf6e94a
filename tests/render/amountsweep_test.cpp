// Every amount a customer check or a check list prints, in every format the
// shops use, from 1 to 99,999,999 and below 0, beside quantities of 1, -12
// and 100, on 80 mm and 58 mm paper: never under 8 points, its digits and
// its sign on one line, a blank's width clear of every other text of its
// row, and the document fits its paper.

#include "checklistlines.h"
#include "checkworld.h"

#include "foundation/globals.h"
#include "platform/printdoc/linebreak.h"
#include "platform/printdoc/measurer.h"

#include <QRegularExpression>
#include <map>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::CheckWorld;

namespace {

const QByteArray k80mm = "kind=receipt\n";
const QByteArray k58mm = "kind=receipt\ndots=384\n";

// Each power of ten and the widest amounts of four, six and eight digits.
const double kMagnitudes[] = {1, 10, 100, 1000, 9999, 10000, 100000, 999999, 1000000, 10000000, 99999999};
const double kQuantities[] = {1, -12, 100};

// One row per magnitude, sign and quantity.
template <typename AddRow>
void sweepRows(AddRow add) {
    int n = 0;
    for (const double m : kMagnitudes)
        for (const double sign : {1, -1})
            for (const double qty : kQuantities) add(QStringLiteral("菜%1").arg(++n), qty, sign * m);
}

struct Row {
    std::vector<const printdoc::TableCell*> cells;
};

// What is wrong with the amounts of `doc`: every cell after a row's first
// that holds figures reads as an amount; each such cell's runs at 8
// points or more, its text whole on one line or broken once at a blank of
// its format with no part ending in a sign, and every run a blank's width
// from the runs of the row's other cells on its line.
QStringList amountFaults(const printdoc::Document& doc, int& amounts) {
    static const QRegularExpression digits(QStringLiteral("\\d[\\d,.]*"));
    printdoc::TextMeasurer measure;
    QStringList out;
    for (const printdoc::Page& page : doc.pages) {
        std::map<int, Row> rows;  // by the top of the row
        for (const printdoc::Element& e : page.elements)
            if (const auto* c = std::get_if<printdoc::TableCell>(&e)) rows[c->y].cells.push_back(c);
        for (const auto& [top, row] : rows)
            for (const printdoc::TableCell* cell : row.cells) {
                if (cell->column == 0) continue;
                const QString what = QStringLiteral("\"%1\" at Y %2: ").arg(cell->text).arg(top);
                // A cell of figures the layout does not take for an amount
                // may shrink, break and crowd its row like any text.
                if (!printdoc::isNumber(cell->text)) {
                    if (cell->text.contains(digits)) out << what + QStringLiteral("not an amount");
                    continue;
                }
                ++amounts;
                QStringList parts;
                for (const printdoc::TextRun& r : cell->lines) {
                    parts << r.text;
                    if (r.font.size < 8) out << what + QStringLiteral("\"%1\" at %2 pt").arg(r.text).arg(r.font.size);
                    if (r.text.endsWith(u'-') || r.text.endsWith(u'+')) out << what + QStringLiteral("a line ends in its sign");
                    for (const printdoc::TableCell* other : row.cells) {
                        if (other == cell) continue;
                        for (const printdoc::TextRun& o : other->lines) {
                            if (o.text.trimmed().isEmpty() || o.y >= r.y + r.height || r.y >= o.y + o.height) continue;
                            printdoc::FontFace face = r.font;
                            face.size = std::max(r.font.size, o.font.size);
                            const int gap = std::max(r.x - (o.x + o.width), o.x - (r.x + r.width));
                            if (gap < measure.width(face, QStringLiteral(" ")))
                                out << what + QStringLiteral("%1 twips from \"%2\"").arg(gap).arg(o.text);
                        }
                    }
                }
                const QString whole = digits.match(cell->text).captured();
                if (parts.join(u' ') != cell->text.trimmed() || parts.size() > 2 || parts.filter(whole).size() != 1)
                    out << what + QStringLiteral("printed as ") + parts.join(u'/');
            }
    }
    return out;
}

void expectAmountsRight(const test::TicketWorld& t) {
    ASSERT_TRUE(t.w->vsp().document());
    int amounts = 0;
    const QStringList faults = amountFaults(*t.w->vsp().document(), amounts);
    EXPECT_GT(amounts, 66);
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(t.layout->problems(), QStringList());
}

const std::pair<const char*, QByteArray> kPapers[] = {{"80 mm", k80mm}, {"58 mm", k58mm}};

}  // namespace

TEST(AmountSweep, EveryAmountOfACheckReadsRightOnEitherPaper) {
    for (const char* format :
         {"#,##0", "#,##0.00", "$#,##0", "NT$ #,##0.00", "#,##0元", "#,##0 元", "#,##0.00元", "NT$ #,##0.00元"})
        for (const auto& [paper, profile] : kPapers) {
            SCOPED_TRACE(std::string(format) + " on " + paper);
            CheckWorld t;
            test::writeBytes(t.env.path("printers/K1/profile"), profile);
            AmtFmt = QString::fromUtf8(format);
            // Every total, the deductions with their sign, some below 0.
            t.bill({{"OrderAmt", 99999999}, {"Service", -12800000}, {"Discount", 1280000}, {"RoomAmt", -99999999},
                    {"MiscAmt", 1}, {"RoomService", 12800}, {"RoomDiscount", 99999999}, {"DeductAmt", 9999999},
                    {"CheckAmt", -99999999}});
            sweepRows([&](const QString& name, double qty, double amt) { t.row(name, qty, amt); });
            ASSERT_TRUE(t.check());
            expectAmountsRight(t);
        }
}

// A format that ends in "元" gets no second one on the totals: each total,
// the deduction's "-" with it, is an amount the layout keeps whole at
// 8 points or more, a blank clear of its label, on the narrow paper.
TEST(AmountSweep, TotalsInAFormatEndingInYuanReadAsAmounts) {
    const struct {
        const char* format;
        const char* total;
        const char* deduction;
    } cases[] = {
        {"#,##0元", "99,999,999元", "-99,999,999元"},
        {"#,##0.00元", "99,999,999.00元", "-99,999,999.00元"},
        {"NT$ #,##0.00元", "NT$ 99,999,999.00元", "-NT$ 99,999,999.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        CheckWorld t;
        test::writeBytes(t.env.path("printers/K1/profile"), k58mm);
        AmtFmt = QString::fromUtf8(c.format);
        t.bill({{"OrderAmt", 99999999}, {"Service", 99999999}, {"DeductAmt", 99999999}, {"CheckAmt", 99999999}});
        t.row(QStringLiteral("牛肉麵"), 1, 99999999);
        ASSERT_TRUE(t.check());
        const QStringList cells = t.cells();
        const QString total = QString::fromUtf8(c.total);
        for (const char* label : {"餐飲費用:", "服務費:", "應收金額:"})
            EXPECT_TRUE(cells.contains(QString::fromUtf8(label) + u'|' + total)) << label;
        EXPECT_TRUE(cells.contains(QStringLiteral("禮券扣抵:|") + QString::fromUtf8(c.deduction)));
        int amounts = 0;
        EXPECT_EQ(amountFaults(*t.w->vsp().document(), amounts), QStringList());
        EXPECT_EQ(t.layout->problems(), QStringList());
    }
}

TEST(AmountSweep, EveryAmountOfACheckListReadsRightOnEitherPaper) {
    for (const auto& [paper, profile] : kPapers) {
        SCOPED_TRACE(paper);
        test::CheckListGlobals globals;
        test::TicketWorld t;
        test::writeBytes(t.env.path("printers/K1/profile"), profile);
        t.header();
        sweepRows([&](const QString& name, double qty, double amt) { test::checkItem(t, name, qty, amt); });
        ASSERT_TRUE(test::printLayout(t, 'K', t.orderTime));
        expectAmountsRight(t);
    }
}
