// Labels on the stock kitchens buy, 50 x 35 mm and 40 x 25 mm: a long drink
// with a remark and four add-ons keeps every word on its one label, smaller
// when it must; nothing runs off the label or into its foot.

#include "labelworld.h"

#include "foundation/globals.h"
#include "labels/labelfit.h"
#include "platform/printdoc/escposbackend.h"
#include "platform/printdoc/pdfbackend.h"
#include "support/layoutcheck.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

struct Stock {
    const char* name;
    int width;
    int height;
};
const Stock kStocks[] = {{"50x35", 2835, 1984}, {"40x25", 2268, 1417}};

enum class Renderer { WINP35, P35, P40 };

const QString kName = QStringLiteral("冰淇淋紅茶拿鐵");
const QString kRemark = QStringLiteral("少冰半糖加大杯");
const QStringList kAddOns = {"加珍珠", "加椰果", "加布丁", "加仙草凍"};

// The drink and its four add-ons, 10 each.
void longDrink(LabelWorld& t, const QString& remark = kRemark) {
    t.item(kName, 1, 65, {{"Remark", remark}, {"Price", 65}});
    for (const QString& a : kAddOns) t.item(a, 1, 10, {{"ItemType", "A1"}});
}

bool draw(LabelWorld& t, Renderer r) {
    const db::Recordset rows = t.rowsAt(0);
    switch (r) {
        case Renderer::WINP35:
            return t.w->PrintItem_WINP35(rows, "0012", 0, 4, "L1", 1, 1, "WINP35", kAddOns.join(u' '), 40);
        case Renderer::P35: return t.w->PrintItem_P35(rows, "0012", 0, 4, "L1", 1, 1, "L90P35");
        case Renderer::P40: return t.w->PrintItem_P40(rows, "0012", 0, 4, "L1", 1, 1, "WINP40");
    }
    return false;
}

// Every text of the label run together, blanks left out.
QString allText(const printdoc::Page& page) {
    QString out;
    for (const printdoc::Element& e : page.elements)
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) out += t->text;
    return out.remove(u' ');
}

double smallest(const printdoc::Page& page) {
    double size = 100;
    for (const printdoc::Element& e : page.elements)
        if (const auto* t = std::get_if<printdoc::TextRun>(&e)) size = std::min(size, t->font.size);
    return size;
}

// KP_KEEP_LABELS=<folder> keeps each label as a PDF and as printer bytes
// for a look; without it nothing is written anywhere.
void keep(const printdoc::Document& doc, const QString& name) {
    const QString folder = qEnvironmentVariable("KP_KEEP_LABELS");
    if (folder.isEmpty()) return;
    const QString base = folder + u'/' + QString(name).replace(u' ', u'_');
    test::writeBytes(base + QStringLiteral(".pdf"), printdoc::PdfBackend().render(doc));
    test::writeBytes(base + QStringLiteral(".escpos"), printdoc::EscPosBackend().render(doc));
}

}  // namespace

TEST(LabelFit, ALongDrinkKeepsEveryWordOnEveryStock) {
    struct Case {
        const char* what;
        Renderer renderer;
        QString slipRemark;
        QString price;  // what the label shows as its price
    };
    const Case cases[] = {
        {"WINP35", Renderer::WINP35, "", "$105"},
        {"WINP35 with the shop remark", Renderer::WINP35, "謝謝光臨", "$105"},
        {"L90P35", Renderer::P35, "", "$65"},
        {"WINP40", Renderer::P40, "", "$65"},
    };
    for (const Stock& stock : kStocks)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stock.name) + " " + c.what);
            LabelWorld t;
            t.useStock(stock.width, stock.height);
            longDrink(t);
            t.begin();
            t.w->setSlipRemark1(c.slipRemark);
            ASSERT_TRUE(draw(t, c.renderer));
            const printdoc::Page& page = t.w->vsp().document()->pages.back();
            EXPECT_EQ(test::layoutProblems(*t.w->vsp().document()), QStringList());
            const QString text = allText(page);
            for (const QString& part : QStringList{kName, kRemark, c.price} + kAddOns)
                EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
            if (!c.slipRemark.isEmpty()) {
                EXPECT_TRUE(text.contains(c.slipRemark));
            }
            EXPECT_GE(smallest(page), labels::kLabelFloorSize);
            EXPECT_EQ(t.w->vsp().document()->pages.size(), 1u);
            EXPECT_FALSE(t.textLog().contains("標籤內容超出標籤"));
            keep(*t.w->vsp().document(), QStringLiteral("%1-%2").arg(stock.name, c.what));
        }
}

// A label keeps its set size when the item fits, and shrinks only as far as
// it must.
TEST(LabelFit, TheItemShrinksOnlyAsFarAsItMust) {
    for (const Renderer r : {Renderer::P35, Renderer::P40}) {
        LabelWorld t;
        t.useStock(2835, 1984);
        t.item("可樂", 1, 30);
        t.begin();
        ASSERT_TRUE(draw(t, r));
        EXPECT_EQ(t.run("可樂").font.size, 12);  // KPLabelFontSize unset: 12
    }
    LabelWorld t;
    t.useStock(2268, 1417);
    longDrink(t);
    t.begin();
    ASSERT_TRUE(draw(t, Renderer::P35));
    const double size = t.run(kName.left(3)).font.size;
    EXPECT_LT(size, 12);
    EXPECT_GE(size, labels::kLabelFloorSize);
}

// Beyond the floor the label prints what fits, never a second page, and the
// text log says which label lost what.
TEST(LabelFit, WhatDoesNotFitAtTheFloorIsLeftOutAndLogged) {
    for (const Renderer r : {Renderer::WINP35, Renderer::P35, Renderer::P40}) {
        SCOPED_TRACE(static_cast<int>(r));
        LabelWorld t;
        t.useStock(2268, 1417);
        longDrink(t, QString(120, QChar(u'辣')));
        t.begin();
        ASSERT_TRUE(draw(t, r));
        EXPECT_EQ(test::layoutProblems(*t.w->vsp().document()), QStringList());
        EXPECT_EQ(t.w->vsp().document()->pages.size(), 1u);
        const QString log = t.textLog();
        EXPECT_EQ(log.count("標籤內容超出標籤"), 1) << log.toStdString();
        for (const QString& part : {QStringLiteral("L1"), kName, QStringLiteral("0012")})
            EXPECT_TRUE(log.contains(part)) << part.toStdString();
    }
}

// The label designs on the stock each fits (the README's label section says
// which): nothing off the label, nothing over another line. TMCOP40,
// WINP50A, WINP35A and WINP25D place their lines for 35 mm labels and need
// the 50 x 35 mm stock.
TEST(LabelFit, EveryDesignFitsItsStock) {
    using Design = std::function<bool(labels::LabelRenderer&)>;
    const QString name = QStringLiteral("珍珠鮮奶茶");
    const QVariant price = 1280;
    const QString cap = QStringLiteral("大"), note = QStringLiteral("外帶/半糖少冰"), check = QStringLiteral("A12");
    const QString tbl = QStringLiteral("A5");
    struct Case {
        const char* what;
        bool fits40x25;
        Design draw;
    };
    const Case cases[] = {
        {"TMCOP40", false, [&](labels::LabelRenderer& w) { return w.TMCOP40(1, name, price, cap, note, check, 7, 0, tbl, "台灣"); }},
        {"WINP50A", false, [&](labels::LabelRenderer& w) { return w.WINP50A(1, name, price, cap, note, check, 7, 0, tbl, "台灣"); }},
        {"WINP35A", false, [&](labels::LabelRenderer& w) { return w.WINP35A(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"XBTP40", true, [&](labels::LabelRenderer& w) { return w.XBTP40(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"WINP40", true, [&](labels::LabelRenderer& w) { return w.WINP40(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"WINP35", true, [&](labels::LabelRenderer& w) { return w.WINP35(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"WINP35_NSP", true, [&](labels::LabelRenderer& w) { return w.WINP35_NSP(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"WINP25D", false, [&](labels::LabelRenderer& w) { return w.WINP25D(1, name, price, cap, note, check, 7, 0, tbl); }},
        {"WIN_30S", true, [&](labels::LabelRenderer& w) { return w.WIN_30S(1, "A0012", price); }},
    };
    for (const Stock& stock : kStocks)
        for (const Case& c : cases) {
            if (stock.height < 1984 && !c.fits40x25) continue;
            SCOPED_TRACE(std::string(stock.name) + " " + c.what);
            LabelWorld t;  // checks the open document at its end
            // WINP25D steps its note up 30 twips under the name line by
            // design: the note's top reaches 17 twips into the name's em.
            if (c.what == std::string_view("WINP25D")) t.layout->allow({name, QStringLiteral("外帶")});
            t.param("SlipRemark1", "謝謝光臨");
            t.useStock(stock.width, stock.height);
            t.begin();
            ASSERT_TRUE(c.draw(*t.w));
        }
}

// A label never looks complete when it is not. A drink with five add-ons,
// the last "*4", and a remark, short or long, through the label job on
// both stocks and every port type at the floor: an add-on's count is on
// the line of its name, the price is on the paper or the block ends with
// " …", a label without " …" shows every add-on with its count and the
// price, and an add-on row not wholly on the paper gets no label number
// (a "WINP35" label marks none).
TEST(LabelFit, ALabelCutShortSaysSoAndNumbersOnlyTheRowsItPrints) {
    const QStringList addOns = {"加珍珠", "加椰果", "加布丁", "加仙草凍", "加奶蓋-海鹽口味*4"};
    const struct {
        const char* type;
        const char* price;
        bool marksAddOns;
    } types[] = {{"WINP35", "$125", false}, {"L90P35", "$65", true}, {"WINP40", "$65", true}};
    const QString remarks[] = {QStringLiteral("少冰"), QString(46, QChar(u'辣'))};
    for (const Stock& stock : kStocks)
        for (const auto& type : types)
            for (const QString& remark : remarks) {
                SCOPED_TRACE(std::string(stock.name) + " " + type.type + " remark " + std::to_string(remark.size()));
                LabelWorld t;
                t.exec(QStringLiteral("INSERT INTO ORDERH (OrderPID, TblName, AreaNo, CustTotal, Remark) VALUES "
                                      "('A5-0031', 'A12', 1, 4, '')"));
                t.registry(QStringLiteral("KP"), QStringLiteral("chkNoBell"), QStringLiteral("Y"));
                t.param("SlipRemark1", "謝謝光臨");
                t.useStock(stock.width, stock.height);
                t.item(kName, 1, 65, {{"Remark", remark}, {"Price", 65}});
                for (const QString& a : addOns.first(4)) t.item(a, 1, 10, {{"ItemType", "A1"}, {"Price", 10}});
                t.item(QStringLiteral("加奶蓋-海鹽口味"), 4, 20, {{"ItemType", "AN"}, {"Price", 5}});
                QString mark;
                ASSERT_TRUE(t.w->PrintKPort(QStringLiteral("A5-0031"), QStringLiteral("12:00:00"), QStringLiteral("L1"),
                                            QStringLiteral("L1"), mark, QString::fromLatin1(type.type)));
                const QStringList lines = t.lines();
                const QString all = lines.join(u'|');
                const bool cut = std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.endsWith(u" …"); });
                // A name may wrap; its count stays on the line of its last character.
                const QString flat = lines.join(QString()).remove(u' ');
                EXPECT_TRUE(cut || flat.contains(QString::fromUtf8(type.price))) << all.toStdString();
                for (const QString& line : lines) EXPECT_FALSE(line.startsWith(u'*')) << all.toStdString();
                EXPECT_TRUE(!flat.contains(QStringLiteral("加奶蓋-海鹽口味")) || flat.contains(QStringLiteral("加奶蓋-海鹽口味*4")))
                    << all.toStdString();
                for (const QString& a : addOns) {
                    const bool onPaper = flat.contains(a);
                    EXPECT_TRUE(onPaper || cut) << a.toStdString() << ": " << all.toStdString();
                    const QString name = a.section(u'*', 0, 0);
                    EXPECT_EQ(t.mark(name), onPaper && type.marksAddOns ? QStringLiteral("0001") : QString())
                        << a.toStdString() << ": " << all.toStdString();
                }
                keep(*t.w->vsp().document(), QStringLiteral("cut %1 %2 %3").arg(stock.name, type.type).arg(remark.size()));
            }
}
