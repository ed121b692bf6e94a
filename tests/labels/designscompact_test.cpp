// The compact label designs: headers, item lines with notes and prices,
// the one-label design's count line, feet and page breaks.

#include "labelworld.h"
#include "pageview.h"

#include "foundation/globals.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

enum class D { WINP35, NSP, WINP25D };

// WINP25D steps its note up 30 twips under the name line by design:
// the note's top reaches 17 twips into the name's em.
void allowNoteUnderName(kp::test::LabelWorld& t) {
    // The note starts with 外帶 in the default arguments and with 加辣 once a leading slash has been
    // dropped, so both pairs have to be allowed. Only the WINP25D cases call this, which keeps the
    // overlap check strict for the other designs.
    t.layout->allow({QStringLiteral("牛肉麵"), QStringLiteral("外帶")});
    t.layout->allow({QStringLiteral("牛肉麵"), QStringLiteral("加辣")});
}

// Arguments of an ordinary label; a case changes just the fields it is about. The counts and the
// price are QVariants so that a case can also pass text, an empty string or something that is no
// number.
struct Args {
    QVariant count = 1;
    QString name = QStringLiteral("牛肉麵");
    QVariant price = 120;
    QString cap = QStringLiteral("大");
    QString note = QStringLiteral("外帶/加辣");
    QString checkNo = QStringLiteral("12");
    QVariant total = 7;
    // Labels of this order printed earlier. Numbering goes on from here: with printed = 1 and a
    // count of 3, the labels read 2/7, 3/7 and 4/7.
    QVariant printed = 0;
    QString tbl = QStringLiteral("A5");
};

bool call(LabelWorld& t, D d, const Args& a) {
    labels::LabelRenderer& w = *t.w;
    switch (d) {
        case D::WINP35: return w.WINP35(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
        case D::NSP: return w.WINP35_NSP(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
        case D::WINP25D: return w.WINP25D(a.count, a.name, a.price, a.cap, a.note, a.checkNo, a.total, a.printed, a.tbl);
    }
    // Reached only for a value outside the enumerators, since every one of them returns in the
    // switch.
    return false;
}

struct Case {
    const char* what;
    D design;
    std::function<void(Args&)> tweak;
    // One inner list per page. A text line reads "x,y size text", with positions in twips. An
    // empty inner list names no line for its page; to demand a blank page a case also puts "~.+"
    // in absent, as "WINP35 no copies" does.
    QList<QStringList> pages;  // lines each page shows (a leading "~": a pattern)
    QStringList absent = {};
    // Left unset, the parameter is not written at all, and the foot then shows the table instead
    // of a remark.
    std::optional<QString> slipRemark = std::nullopt;
    QString custApp = {};
    QString prodApp = QStringLiteral("N");
    QString dateSep = QStringLiteral("/");
};

void same(Args&) {}
// Exactly 22 characters, the longest name that WINP35 and WINP35_NSP still print at size 11. One
// more drops the line to size 10.
const QString k22 = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二");
// The test label is 1984 twips high.
const QString kFoot = QStringLiteral("0,1684 11 ");
// The remark's foot starts 220 twips above the label's end, 1984 - 220 = 1764. The table's foot
// starts 300 above it, at 1684.
const QString kRemarkFoot = QStringLiteral("0,1764 8 ");

}  // namespace

// Each case draws into a document of its own and compares the pages. The feet depend on the
// table's length: A5桌12 has five characters and is followed by the check number, A5桌123 has six
// and is not. A numeric check number is padded, 12 to 012 in WINP35's foot and to 0012 in WINP25D,
// while B7 stays as it is.
TEST(CompactDesigns, DrawEveryCase) {
    const auto W35 = D::WINP35, NSP = D::NSP, W25 = D::WINP25D;
    // In the rule patterns "\\1" repeats the captured y, so the line must be horizontal. Prices
    // disappear only when ProdAPP is "Y" and DateSep is "-", and WINP25D shows them even then. A
    // label uses the page already open only if nothing was printed before, which is why "three
    // copies after one" expects four pages with the first one naming no line.
    const std::vector<Case> cases = {
        // WINP35.
        {"WINP35", W35, same,
         {{"0,0 8 18:05-12 數.1/7", "~rule 0,(\\d+)-1600,\\1", "~0,\\d+ 11 牛肉麵-大 \\[加辣\\] \\$120", kFoot + "[A5-012]"}}},
        {"WINP35 no check number", W35, [](Args& a) { a.checkNo.clear(); }, {{"0,0 8 18:05-", kFoot + "[A5]"}}},
        {"WINP35 check number no number", W35, [](Args& a) { a.checkNo = "B7"; }, {{kFoot + "[A5-B7]"}}},
        {"WINP35 table of 5", W35, [](Args& a) { a.tbl = "A5桌12"; }, {{kFoot + "[A5桌12-012]"}}},
        {"WINP35 table of 6", W35, [](Args& a) { a.tbl = "A5桌123"; }, {{kFoot + "[A5桌123]"}}},
        {"WINP35 TOSK", W35, [](Args& a) { a.tbl = "A5桌1"; }, {{"0,0 8 18:05-12 數.1/7A5"}}, {}, std::nullopt, "TOSK"},
        {"WINP35 TOSK no check number", W35, [](Args& a) { a.checkNo.clear(); }, {{"0,0 8 18:05-A5"}}, {}, std::nullopt, "TOSK"},
        {"WINP35 note only take-out", W35, [](Args& a) { a.note = "外帶"; }, {{"~0,\\d+ 11 牛肉麵-大 \\$120"}}},
        {"WINP35 note with slash", W35, [](Args& a) { a.note = "/加辣"; }, {{"~0,\\d+ 11 牛肉麵-大 \\[加辣\\] \\$120"}}},
        {"WINP35 22 characters", W35, [](Args& a) { a.name = k22; a.cap.clear(); a.note.clear(); },
         {{"~0,\\d+ 11 " + k22 + " \\$120"}}},
        {"WINP35 23 characters", W35, [](Args& a) { a.name = k22 + "三"; a.cap.clear(); a.note.clear(); },
         {{"~0,\\d+ 10 " + k22 + "三 \\$120"}}},
        {"WINP35 prices hidden", W35, same, {{"~0,\\d+ 11 牛肉麵-大 \\[加辣\\]"}}, {"~.*\\$120.*"}, std::nullopt, "", "Y", "-"},
        {"WINP35 prices shown with /", W35, same, {{"~0,\\d+ 11 .* \\$120"}}, {}, std::nullopt, "", "Y", "/"},
        {"WINP35 shop remark", W35, same, {{kRemarkFoot + "謝謝光臨            "}}, {"~.*\\[A5.*"}, "謝謝光臨"},
        {"WINP35 three copies after one", W35, [](Args& a) { a.count = 3; a.printed = 1; },
         {{}, {"0,0 8 18:05-12 數.2/7"}, {"0,0 8 18:05-12 數.3/7"}, {"0,0 8 18:05-12 數.4/7"}}},
        {"WINP35 printed empty", W35, [](Args& a) { a.count = 2; a.printed = ""; },
         {{"0,0 8 18:05-12 數.1/7"}, {"0,0 8 18:05-12 數.2/7"}}},
        {"WINP35 no copies", W35, [](Args& a) { a.count = 0; }, {{}}, {"~.+"}},
        // WINP35_NSP: one label whatever the count.
        {"NSP", NSP, [](Args& a) { a.count = 2; },
         {{"0,0 8 [18:05] 12  數.1/7", "~rule 0,(\\d+)-1700,\\1", "~0,\\d+ 11 牛肉麵-大 \\[外帶/加辣\\]",
           "0,800 11 份數:           2", "0,1100 8 [A5]"}},
         {"~.*\\$120.*"}},
        {"NSP no check number", NSP, [](Args& a) { a.checkNo.clear(); }, {{"0,0 8 [18:05] "}}},
        {"NSP count 0 and as passed", NSP, [](Args& a) { a.count = "0"; }, {{"0,800 11 份數:           0"}}},
        {"NSP count no number", NSP, [](Args& a) { a.count = "abc"; }, {{"0,800 11 份數:         abc"}}},
        {"NSP note with slash", NSP, [](Args& a) { a.note = "/加辣"; }, {{"~0,\\d+ 11 牛肉麵-大 \\[/加辣\\]"}}},
        {"NSP 22 characters", NSP, [](Args& a) { a.name = k22; a.cap.clear(); a.note.clear(); },
         {{"~0,\\d+ 11 " + k22, "0,800 11 份數:           1"}}},
        {"NSP 23 characters", NSP, [](Args& a) { a.name = k22 + "三"; a.cap.clear(); a.note.clear(); },
         {{"~0,\\d+ 10 " + k22 + "三 \\$120"}}, {"~.*份數.*"}},
        {"NSP prices hidden", NSP, same, {{"~0,\\d+ 11 牛肉麵-大 \\[外帶/加辣\\]"}}, {"~.*份數.*", "~.*\\$.*"},
         std::nullopt, "", "Y", "-"},
        {"NSP shop remark", NSP, same, {{"0,1100 8 謝謝光臨            "}}, {"~.*\\[A5\\].*"}, "謝謝光臨"},
        {"NSP after two", NSP, [](Args& a) { a.printed = 2; }, {{}, {"0,0 8 [18:05] 12  數.3/7"}}},
        // WINP25D.
        {"WINP25D", W25, same,
         {{"20,780 9 單號: ", "~\\d+,780 8 0012", "~20,\\d+ 9 店01", "~20,\\d+ 10 牛肉麵-大", "~20,\\d+ 7 外帶/加辣",
           "~20,\\d+ 9 \\$120元"}},
         {"~.*A5.*", "~.*7.*/7.*"}},
        {"WINP25D note with slash", W25, [](Args& a) { a.note = "/加辣"; }, {{"~20,\\d+ 7 加辣"}}},
        {"WINP25D no note", W25, [](Args& a) { a.note.clear(); }, {{"~20,\\d+ 9 \\$120元"}}, {"~.* 7 .*"}},
        {"WINP25D no check number", W25, [](Args& a) { a.checkNo.clear(); }, {{"20,780 9 單號: "}}, {"~.*,780 8 .*"}},
        {"WINP25D prices never hidden", W25, same, {{"~20,\\d+ 9 \\$120元"}}, {}, std::nullopt, "", "Y", "-"},
        {"WINP25D two", W25, [](Args& a) { a.count = 2; }, {{"20,780 9 單號: "}, {"20,780 9 單號: "}}},
        {"WINP25D negative", W25, [](Args& a) { a.count = -3; }, {{}}, {"~.+"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        // Has to come before the drawing, as the overlap is part of this design's normal layout.
        if (c.design == W25) allowNoteUnderName(t);
        CustApp = c.custApp;
        ProdAPP = c.prodApp;
        DateSep = c.dateSep;
        StoreID = QStringLiteral("店01");
        // Written before begin(), so that the remark is already stored when the renderer starts.
        if (c.slipRemark) t.param("SlipRemark1", *c.slipRemark);
        t.begin();
        Args a;
        c.tweak(a);
        // True is expected for counts of zero or below too: drawing no label is not an error.
        EXPECT_TRUE(call(t, c.design, a));
        kp::test::expectPages(kp::test::documentView(t.w->vsp()), c.pages, c.absent);
        EXPECT_TRUE(t.env.notifier.boxes.empty());
    }
    // These globals outlive the test, so they go back to neutral values for the tests that run
    // later.
    CustApp.clear();
    ProdAPP = QStringLiteral("N");
    DateSep = QStringLiteral("/");
    StoreID.clear();
}

TEST(CompactDesigns, ABadCountIsAnErrorWithItsBox) {
    struct Bad {
        D design;
        QVariant count;
        QVariant printed;
        const char* name;
    };
    // 40000 fails as a number because it does not fit in 16 bits. WINP35_NSP appears only with a
    // bad printed value, since it prints its count as text and accepts "abc" there.
    const std::vector<Bad> bad = {
        {D::WINP35, "abc", 0, "WINP35"},      {D::WINP35, 40000, 0, "WINP35"},   {D::WINP25D, "x", 0, "WINP25D"},
        {D::WINP35, 1, "abc", "WINP35"},      {D::NSP, 1, "abc", "WINP35_NSP"}, {D::WINP25D, 1, "二", "WINP25D"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        LabelWorld t;
        t.begin();
        Args a;
        a.count = b.count;
        a.printed = b.printed;
        EXPECT_FALSE(call(t, b.design, a));
        ASSERT_EQ(t.env.notifier.boxes.size(), 1u);
        // The box names the member and not the enumerator, so NSP has to appear as WINP35_NSP;
        // hence the separate name field.
        EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains(QStringLiteral("(frmL90_%1)").arg(QLatin1String(b.name))));
        // The failed call must not close the document, which belongs to the caller that began it.
        EXPECT_TRUE(t.w->vsp().IsDocOpen());
    }
}
