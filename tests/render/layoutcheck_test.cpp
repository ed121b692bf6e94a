// The layout check itself, on hand-made pages: what it must report and what
// it must let pass, at one printer dot (7 twips at 203 dpi) of tolerance.

#include "support/layoutcheck.h"

#include "platform/printdoc/recording.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace kp;
using printdoc::Page;
using printdoc::TextRun;

namespace {

constexpr int kWidth = 4080;  // an 80 mm receipt

// A line of 10-point text: its em is 200 twips, its line box 240.
TextRun line(int x, int y, const QString& text, int width = 1000) {
    return TextRun{x, y, width, 240, text, printdoc::FontFace{QStringLiteral("Arial"), 10, false}, printdoc::Ink::Black};
}

QImage picture() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

printdoc::TableCell cell(int x, int width, const TextRun& text) {
    return printdoc::TableCell{0, 0, x, text.y, width, text.height, printdoc::Align::Left, text.text, {text}};
}

printdoc::Document pageOf(std::vector<printdoc::Element> elements) {
    printdoc::Document doc;
    doc.title = QStringLiteral("hand-made");
    doc.pages.push_back(Page{kWidth, 2000, 2000, 0, std::move(elements)});
    return doc;
}

}  // namespace

TEST(LayoutCheck, ReportsWhatPrintsOverTextAndLetsADotPass) {
    const TextRun name = line(100, 100, QStringLiteral("牛肉麵"));
    struct Case {
        const char* what;
        std::vector<printdoc::Element> elements;
        QString reported;  // a word of the report; "" for none
    } cases[] = {
        {"a rule through a line", {name, printdoc::Rule{0, 200, 2000, 200}}, "\"rule\" (0,200)-(2000,200) crosses \"牛肉麵\""},
        {"a picture over a line", {name, printdoc::Picture{500, 0, 300, 300, picture()}}, "\"picture\" (500,0)-(800,300) crosses"},
        // A vertical rule has no width to overlap with.
        {"a vertical rule through a line", {name, printdoc::Rule{600, 0, 600, 500}}, "\"rule\" (600,0)-(600,500) crosses \"牛肉麵\""},
        {"a picture of no width over a line", {name, printdoc::Picture{600, 0, 0, 300, picture()}}, "\"picture\" (600,0)-(600,300) crosses"},
        {"cell text into an empty neighbour",
         {cell(0, 600, line(60, 100, QStringLiteral("1,234,567"), 800)), printdoc::TableCell{0, 1, 600, 100, 600, 240, printdoc::Align::Right, QString(), {}}},
         "\"1,234,567\" (60,100)-(860,300) passes the right edge of its cell \"cell\" (0,100)-(600,340)"},
        {"lines 25 twips into each other", {name, line(100, 275, QStringLiteral("小辣"))}, "overlaps \"小辣\" (100,275)"},
        {"text 15 twips past the edge", {line(kWidth - 985, 100, QStringLiteral("8000"))}, "\"8000\" (3095,100)-(4095,300) passes the right edge"},
        {"a rule one dot below a line's em", {name, printdoc::Rule{0, 307, 2000, 307}}, ""},
        {"a rule at the foot of a line box", {name, printdoc::Rule{0, 340, 2000, 340}}, ""},
        {"a vertical rule beside a line", {name, printdoc::Rule{1110, 0, 1110, 500}}, ""},
        {"a vertical rule a dot inside a line's end", {name, printdoc::Rule{1094, 0, 1094, 500}}, ""},
        {"lines a dot into each other", {name, line(100, 293, QStringLiteral("小辣"))}, ""},
        {"text a dot past the edge", {line(kWidth - 993, 100, QStringLiteral("8000"))}, ""},
        // The device font's colour switch prints a line of blanks over the
        // text it turns red: nothing of it reaches the paper.
        {"the colour primer over a line",
         {name, TextRun{100, 100, 1800, 240, QStringLiteral("          "), printdoc::FontFace{printdoc::kFont8cpiRed, 8, false}, printdoc::Ink::Red}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList problems = test::layoutProblems(pageOf(c.elements));
        if (c.reported.isEmpty()) {
            EXPECT_EQ(problems, QStringList());
        } else {
            ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
            EXPECT_TRUE(problems[0].startsWith(QStringLiteral("page 1 (4080x2000): "))) << problems[0].toStdString();
            EXPECT_TRUE(problems[0].contains(c.reported)) << problems[0].toStdString();
        }
    }
}

// An allowance given after a checker was wrapped around another back end
// holds for that wrapper too.
TEST(LayoutCheck, AnAllowanceHoldsForEveryWrapper) {
    auto checked = std::make_shared<test::LayoutCheckingBackend>(std::make_shared<printdoc::RecordingBackend>());
    const auto earlier = checked->around(std::make_shared<printdoc::RecordingBackend>());
    checked->allow({QStringLiteral("時間:"), QStringLiteral("牛肉麵")});
    earlier->render(pageOf({line(100, 100, QStringLiteral("時間:")), line(100, 100, QStringLiteral("牛肉麵"))}));
    earlier->render(pageOf({line(100, 100, QStringLiteral("帳單號:")), line(100, 100, QStringLiteral("牛肉麵"))}));
    ASSERT_EQ(checked->problems().size(), 1) << checked->problems().join(u'\n').toStdString();
    EXPECT_TRUE(checked->problems()[0].contains(QStringLiteral("帳單號:")));
    EXPECT_EQ(checked->documents(), 2);
}
