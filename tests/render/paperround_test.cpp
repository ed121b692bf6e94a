// Every printout of the ticket renderer with the hardest round, on its own
// paper and on the other (80 mm layouts on a 58 mm printer, the 58 mm ticket
// on 80 mm): each world checks the layout of every document it prints.
// KP_KEEP_PAPER_ROUND=<folder> keeps each as PDF for a look.

#include "checklistlines.h"
#include "checkworld.h"

#include "foundation/globals.h"
#include "platform/printdoc/pdfbackend.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::CheckWorld;

namespace {

// With no dots line the width is left to the default for receipts; the 58 mm profile differs only
// in stating its 384 dots.
const QByteArray k80mm = "kind=receipt\n";
const QByteArray k58mm = "kind=receipt\ndots=384\n";

// The round that tries a layout hardest: a long name with a size and a
// remark, an add-on, a quantity of 100 at 8,000, a return and a rush call.
void hardRound(CheckWorld& t) {
    // Works on a copy of the extras and sets RefKPType last, so a value passed in for it would be
    // overwritten. A printout needing another type changes the stored rows in its setUp, as
    // "strip, QV" does.
    const auto row = [&](const QString& name, double qty, double amt, const QVariantMap& more = {}) {
        QVariantMap v = more;
        v.insert("RefKPType", "KHOT");
        t.row(name, qty, amt, v);
    };
    row("招牌紅燒牛肉麵加大碗加麵加湯", 2, 560, {{"PriceCap", "大"}, {"Remark", "小辣不要香菜湯分開裝"}});
    row("加滷蛋加豆干", 1, 30, {{"ItemType", "A1"}});
    row("紅茶", 100, 8000);
    // The minus on both quantity and amount gives the sign check in the test something to catch.
    row("排骨飯", -12, -1440, {{"Remark", "不要洋蔥"}});
    row("牛肉麵!R", 1, 0);
}

// One case of the round. An empty setUp means the plain world will do, while print must be set and
// returns whether the job succeeded. The text in what also becomes part of a PDF's file name, so
// it must hold no slash.
struct Printout {
    const char* what;
    std::function<void(CheckWorld&)> setUp;
    std::function<bool(CheckWorld&)> print;
};

// The order number stands in both tables and in the world, whose orderPID the print calls pass on.
// All three change together, or the job would look for an order that is no longer stored.
void takeOut(CheckWorld& t) {
    t.exec("UPDATE ORDERH SET OrderPID = '外帶-01'");
    t.exec("UPDATE ORDERI SET OrderPID = '外帶-01'");
    t.orderPID = "外帶-01";
}

// Shared by all the strip layouts: the call stays the same and the setUp beside it picks the
// layout.
bool ticketAndStrips(CheckWorld& t) { return t.print(QStringLiteral("K1"), QStringLiteral("Y"), QStringLiteral("Y")); }

// Rewrites the bill already stored, so it must run after t.bill(). The figures agree with each
// other: 1,234,567 + 123,456.70 - 12,800 = 1,345,223.70.
void customerCheck(CheckWorld& t, const QString& format) {
    AmtFmt = format;
    CustName = QStringLiteral("好吃餐飲股份有限公司台北市信義區松仁路第一分公司");
    SlipRemark = QStringLiteral("謝謝光臨 歡迎再來");
    t.exec("UPDATE OCHECK SET OrderAmt = ?, Service = ?, DeductAmt = ?, CheckAmt = ?", {1234567, 123456.7, 12800, 1345223.7});
}

const Printout kPrintouts[] = {
    {"strip, standard", [](CheckWorld& t) { t.param("KP_A1PS", "N"); }, ticketAndStrips},
    {"strip, listing", [](CheckWorld& t) { t.param("KP_A1PS", "Y"); }, ticketAndStrips},
    {"strip, red area", [](CheckWorld& t) { t.exec("UPDATE ORDERH SET AreaNo = 2"); }, ticketAndStrips},
    {"strip, 2018", [](CheckWorld&) { CustApp = QStringLiteral("MELVO"); }, ticketAndStrips},
    {"strip, WK", [](CheckWorld&) { CustApp = QStringLiteral("WK"); }, ticketAndStrips},
    {"strip, RXT", [](CheckWorld& t) { t.param("KPCustStyle", "RXT"); }, ticketAndStrips},
    {"strip, QV", [](CheckWorld& t) { CustApp = QStringLiteral("QV"); t.exec("UPDATE ORDERI SET RefKPType = 'QV'"); },
     ticketAndStrips},
    {"strip, long", [](CheckWorld& t) { t.param("KPLongSize", "Y"); }, ticketAndStrips},
    {"strip, ZENTO", [](CheckWorld&) { CustApp = QStringLiteral("ZENTO"); }, ticketAndStrips},
    {"strip, red head", [](CheckWorld& t) { t.registry("chkPrintKPItemRED", "Y"); }, ticketAndStrips},
    {"strip, grouped", [](CheckWorld& t) { t.param("KPSortByType", "ITEM"); }, ticketAndStrips},
    {"strip, grouped WK", [](CheckWorld& t) { t.param("KPSortByType", "WK"); }, ticketAndStrips},
    {"strip, red take-out", [](CheckWorld& t) { t.param("KPTakeOutRED", "Y"); takeOut(t); }, ticketAndStrips},
    {"ticket and strips, FALMO", [](CheckWorld&) { CustApp = QStringLiteral("FALMO"); }, ticketAndStrips},
    {"KDS strip", [](CheckWorld& t) { t.exec("UPDATE ORDERI SET UpdDate = NULL"); },
     [](CheckWorld& t) {
         QString mark;
         // The dish name repeats the first row of hardRound, so the two must be changed together.
         return t.w->PrintKDSitem(QStringLiteral("招牌紅燒牛肉麵加大碗加麵加湯"), 1, 100, t.kPort, "K1", "Y", "Y", mark);
     }},
    {"58 mm ticket", {},
     [](CheckWorld& t) { return t.w->PrintList58(t.orderPID, t.orderTime, t.kPort, "K1", "N", "N", false); }},
    {"item-list ticket", {},
     [](CheckWorld& t) { return t.w->PrintListItem(t.orderPID, t.orderTime, t.kPort, "K1", "Y", "Y", false); }},
    {"check list", {}, [](CheckWorld& t) { return test::printLayout(t, 'K', t.orderTime); }},
    {"check list, take-out", takeOut, [](CheckWorld& t) { return test::printLayout(t, 'K', t.orderTime); }},
    {"check list, grouped", [](CheckWorld& t) { t.param("KPSortByType", "Y"); },
     [](CheckWorld& t) { return test::printLayout(t, 'K', t.orderTime); }},
    {"check list, older", {}, [](CheckWorld& t) { return test::printLayout(t, 'W', t.orderTime); }},
    {"check list, English", {}, [](CheckWorld& t) { return test::printLayout(t, 'E', t.orderTime); }},
    {"check list, second station", {}, [](CheckWorld& t) { return test::printLayout(t, '2', t.orderTime); }},
    {"check list, MELVO", [](CheckWorld&) { CustApp = QStringLiteral("MELVO"); },
     [](CheckWorld& t) { return test::printLayout(t, 'K', t.orderTime); }},
    {"customer check, $#,##0", [](CheckWorld& t) { customerCheck(t, QStringLiteral("$#,##0")); },
     [](CheckWorld& t) { return t.check(); }},
    {"customer check, NT$ #,##0.00", [](CheckWorld& t) { customerCheck(t, QStringLiteral("NT$ #,##0.00")); },
     [](CheckWorld& t) { return t.check(); }},
    {"table-change notice", {},
     [](CheckWorld& t) { return t.w->PrintChgNote("K1", "A5", "VIP包廂一號靠窗大圓桌旁邊加桌的位置共十二位", "兩桌併一桌"); }},
    // The two-colour sample steps back over its colour primer "." by design:
    // the staff line below stands on it.
    {"test slip", [](CheckWorld& t) { t.layout->allow({QStringLiteral("."), QStringLiteral("[服務員")}); },
     [](CheckWorld& t) { return t.w->TestPrint("K1"); }},
    {"test slip, text colour", {}, [](CheckWorld& t) { return t.w->TestPrintWin7("K1"); }},
};

}  // namespace

TEST(PaperRound, EveryPrintoutFitsEitherPaper) {
    for (const Printout& p : kPrintouts)
        for (const auto& [paper, profile] : {std::pair{"80 mm", k80mm}, std::pair{"58 mm", k58mm}}) {
            SCOPED_TRACE(std::string(p.what) + " on " + paper);
            // Declared before the world, so it outlives it: the world is destroyed first at the
            // end of each pass.
            test::CheckListGlobals globals;
            CheckWorld t;
            test::writeBytes(t.env.path("printers/K1/profile"), profile);
            // Area 2 is there for "strip, red area", which moves the order into it.
            t.insert("TBLAREA", {{"AreaNo", 2}, {"AreaName", "VIP"}, {"Remark", "RED"}});
            t.bill();
            hardRound(t);
            // Runs after the bill and the rows are stored, because its UPDATE statements reach
            // only rows that exist. Calling an empty std::function would throw, hence the test.
            if (p.setUp) p.setUp(t);
            const QString keep = qEnvironmentVariable("KP_KEEP_PAPER_ROUND");
            if (!keep.isEmpty()) t.useBackend(printdoc::OutputKind::Pdf, std::make_shared<printdoc::PdfBackend>());
            // EXPECT rather than ASSERT: a failed printout must not leave the test before CustApp
            // is cleared and the remaining cases have run.
            EXPECT_TRUE(p.print(t));
            // Without a document the loops below would have nothing to look at and would pass.
            EXPECT_GE(t.layout->documents(), 1);
            // Amounts and counts stay whole, in both formats, signed or not,
            // in every document of the printout: each prints at 8 points or
            // more, as its cell holds it, sign included, on one line or
            // broken only at the blank of its format, its digits whole.
            static const QRegularExpression amount(QStringLiteral("^\\s*[-+]?(?:NT)?\\$? ?-?[\\d,.]*\\d[\\d,.]*\\s?元?\\s*$"));
            // Matches the printed lines joined by "/", a character no amount contains. "NT$
            // 1,345,223.70元" may break as "NT$/1,345,223.70元", and a number may part from a 元 that
            // follows a blank, but "NT$ 1,345,/223.70元" matches neither form.
            static const QRegularExpression atBlank(QStringLiteral(
                "^(?:-?NT\\$/-?[\\d,.]*\\d[\\d,.]*\\s?元?|[-+]?(?:NT)?\\$? ?-?[\\d,.]*\\d[\\d,.]*/元)$"));
            for (const printdoc::Document& doc : t.layout->seen())
                for (const printdoc::Page& page : doc.pages)
                    for (const printdoc::Element& e : page.elements) {
                        const auto* cell = std::get_if<printdoc::TableCell>(&e);
                        // Currency and unit are optional in the pattern, so bare counts such as
                        // "100" and "-12" are checked too.
                        if (!cell || !amount.match(cell->text).hasMatch()) continue;
                        QStringList parts;
                        for (const printdoc::TextRun& r : cell->lines) {
                            parts << r.text;
                            EXPECT_GE(r.font.size, 8) << "\"" << r.text.toStdString() << "\" of \""
                                                      << cell->text.toStdString() << "\" under 8 points";
                        }
                        // Joining with a blank restores the one lost at a permitted break. A
                        // number split inside its digits fails here: "10" and "0" join to "10 0",
                        // not "100". Padding at the ends of the cell does not count.
                        EXPECT_EQ(parts.join(u' ').trimmed(), cell->text.trimmed()) << "printed as its cell holds it, sign included";
                        // A cell that printed no line at all fails too, since an empty text does
                        // not match.
                        EXPECT_TRUE(parts.size() == 1 || atBlank.match(parts.join(u'/')).hasMatch())
                            << "\"" << cell->text.toStdString() << "\" whole, or broken at its format's blank: "
                            << parts.join(u'/').toStdString();
                    }
            // CustApp is a global that several setUps change; left set, it would carry one
            // customer's layout into the next pass. It is cleared ahead of the continue so that
            // both paths do it.
            CustApp.clear();
            if (keep.isEmpty()) continue;
            const QDir folder(t.env.path("printers/K1"));
            int n = 0;
            // The "0*" filter takes the job files in name order and leaves out the profile kept
            // beside them. The first arg call fills %1 to %3 and the second the remaining %4,
            // which counts from 1 in each pass. QFile::copy neither creates the target folder nor
            // overwrites a file, so a new run needs an existing, empty folder.
            for (const QString& f : folder.entryList({"0*"}, QDir::Files, QDir::Name))
                QFile::copy(folder.filePath(f), QStringLiteral("%1/%2 %3 %4.pdf").arg(keep, p.what, paper).arg(++n));
        }
}
