// The price sticker: copies on pages of their own, never drawn over what a
// page already holds, and the errors of its count.

#include "labelworld.h"
#include "pageview.h"

#include <gtest/gtest.h>

using namespace kp;
using kp::test::LabelWorld;

namespace {

const QString kCode = QStringLiteral("0,0 12  A1001");

bool onlySticker(const QStringList& page, const QString& codeLine) {
    return page.size() == 2 && page[0] == codeLine && page[1].endsWith(QStringLiteral(" 12 NT 120元"));
}

}  // namespace

TEST(PriceSticker, DrawsEachCopyOnAPageOfItsOwn) {
    struct Case {
        const char* what;
        std::vector<QVariant> calls;  // the counts of successive calls in one document
        int stickers;
        QString codeLine = kCode;
        QString code = QStringLiteral("A1001");
    };
    const std::vector<Case> cases = {
        {"none", {0}, 0},
        {"negative", {-2}, 0},
        {"three", {3}, 3},
        {"half rounds to even", {"2.5"}, 2},
        {"two calls", {1, 2}, 3},
        {"empty code", {1}, 1, "0,0 12  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelWorld t;
        t.begin();
        for (const QVariant& n : c.calls) EXPECT_TRUE(t.w->WIN_30S(n, c.code, 120));
        const QList<QStringList> pages = kp::test::documentView(t.w->vsp());
        ASSERT_EQ(pages.size(), std::max(1, c.stickers));
        for (const QStringList& page : pages) {
            if (c.stickers) {
                EXPECT_TRUE(onlySticker(page, c.codeLine)) << page.join('\n').toStdString();
            } else {
                EXPECT_TRUE(page.isEmpty());
            }
        }
        EXPECT_TRUE(t.env.notifier.boxes.empty());
    }
}

// A page its caller has drawn on is not drawn over either.
TEST(PriceSticker, BeginsANewPageAfterTheCallersOutput) {
    LabelWorld t;
    t.begin();
    t.w->vsp().Text("表頭");
    ASSERT_TRUE(t.w->WIN_30S(1, "A1001", 120));
    const QList<QStringList> pages = kp::test::documentView(t.w->vsp());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(onlySticker(pages[1], kCode));
}

TEST(PriceSticker, ABadCountIsAnErrorWithItsBox) {
    for (const QVariant& bad : {QVariant("abc"), QVariant(32768), QVariant()}) {
        LabelWorld t;
        t.begin();
        ASSERT_TRUE(t.w->WIN_30S(1, "A1001", 120));
        // No value at all counts 0, as the classic conversion had it.
        EXPECT_EQ(t.w->WIN_30S(bad, "A1001", 120), !bad.isValid());
        EXPECT_EQ(t.env.notifier.boxes.size(), bad.isValid() ? 1u : 0u);
        if (bad.isValid()) {
            EXPECT_TRUE(t.env.notifier.boxes[0].prompt.contains("(frmL90_WIN_30S)"));
        }
        EXPECT_TRUE(t.w->vsp().IsDocOpen());
        EXPECT_EQ(kp::test::documentView(t.w->vsp()).size(), 1);
    }
    // Without a document there is nothing to draw into.
    LabelWorld t;
    EXPECT_FALSE(t.w->WIN_30S(1, "A1001", 120));
    EXPECT_EQ(t.env.notifier.boxes.size(), 1u);
}
