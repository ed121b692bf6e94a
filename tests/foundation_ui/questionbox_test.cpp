/*
 * Drives the modal question window through its real widgets and checks its answers, button layout
 * and optional record list. SHOWMSG blocks until the window is dismissed, so the windowed tests
 * give ModalDriver a callback that runs during the wait, makes its checks and then clicks a button
 * or closes the window. The returned bool and BUTTONOPTION have to be read together to tell which
 * button answered. Two tests work without the driver: one switches the display off and lets the
 * notifier answer, the other fills the list without showing the box.
 */
#include "foundation/windows/questionbox.h"
#include "modaldriver.h"
#include "platform/db/connection.h"
#include "platform/db/support/testdatabase.h"
#include "platform/core/notifier.h"
#include "platform/ui/display.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/twips.h"
#include "support/testenv.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace kp {
namespace {

using test::ModalDriver;

class QuestionBoxTest : public ::testing::Test {
protected:
    // Finds a control by object name and type in the window that is loaded now. It dereferences
    // window(), so it may be called only inside a wait or after a call such as AddLine has loaded
    // the window; a wrong name or type gives null.
    template <class W = QWidget>
    W* control(const char* name) {
        return f_.window()->findChild<W*>(QString::fromLatin1(name));
    }
    ui::TwipsRect at(const char* name) { return ui::twipsGeometry(control(name)); }
    // The control is looked up when the callback runs, not when press() is called, because the
    // window may not exist yet at that point. Only the pointer to the name is kept, so pass a
    // string literal.
    std::function<void(QWidget*)> press(const char* name) {
        return [this, name](QWidget*) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); };
    }
    // The two-button call with a check inside the wait before `then`.
    bool ask(std::function<void(QWidget*)> inside, const QString& option = {}, const QString& ret = {},
             const QVariant& msg = QStringLiteral("確定要刪除嗎?"), db::Recordset* rs = nullptr, bool shortSize = false) {
        // The driver must exist before SHOWMSG, which does not return until the window is
        // answered. It gets a function rather than a pointer because the window may be loaded only
        // by that call.
        ModalDriver driver([this] { return f_.window(); }, std::move(inside));
        return f_.SHOWMSG(msg, QStringLiteral("訊息視窗"), ret, rs, QStringLiteral("確定"), QStringLiteral("取消"),
                          shortSize, option);
    }

    // Declared before the box so that the environment is set up first and destroyed last.
    test::TestEnv env_;
    QuestionBox f_;
};

TEST_F(QuestionBoxTest, TheSystemsMessageCallShowsOneCentredOKButton) {
    // The "n" passed as ret is what reduces the box to one button: ask() still supplies a cancel
    // caption, yet cmdCancel stays hidden. The no-display test passes "N", so either case works.
    const bool answer = ask(
        [this](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("訊息視窗"));
            EXPECT_NEAR(ui::twipsGeometry(w).height, 5910, ui::twipsPerPixelY());
            EXPECT_EQ(control<ui::StatusPanel>("elaMsg")->Caption(), QStringLiteral("參數載入完成"));
            EXPECT_TRUE(control("ela1")->isVisible());
            EXPECT_FALSE(control("elaList")->isVisible());
            EXPECT_FALSE(control("cmdCancel")->isVisible());
            EXPECT_FALSE(control("cmdOption")->isVisible());
            EXPECT_EQ(control<QPushButton>("cmdOK")->text(), QStringLiteral("確定"));
            // A centred button leaves half of the remaining bar on its left: (bar width - 1440) /
            // 2, with 1440 as the button width. One pixel of tolerance absorbs the rounding of
            // twips to whole pixels.
            EXPECT_NEAR(at("cmdOK").left, (at("elaSure").width - 1440) / 2.0, ui::twipsPerPixelX());
            EXPECT_NEAR(ui::twipsGeometry(w).left, (ui::screenWidth() - ui::twipsGeometry(w).width) / 2.0,
                        ui::twipsPerPixelX());
            QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        },
        {}, QStringLiteral("n"), QStringLiteral("參數載入完成"));
    EXPECT_TRUE(answer);
    EXPECT_FALSE(f_.BUTTONOPTION);
}

TEST_F(QuestionBoxTest, TwoButtonsWithEqualGaps) {
    const bool answer = ask([this](QWidget*) {
        const double bar = at("elaSure").width;
        const ui::TwipsRect ok = at("cmdOK");
        const ui::TwipsRect cancel = at("cmdCancel");
        const double tolerance = 2 * ui::twipsPerPixelX();
        // The margins left and right must match here, and the next check makes the middle gap
        // equal to them. With a bar of 6000 and two buttons of 1440, each gap would be (6000 -
        // 2880) / 3 = 1040.
        EXPECT_NEAR(ok.left, bar - (cancel.left + cancel.width), tolerance);
        EXPECT_NEAR(cancel.left - (ok.left + ok.width), ok.left, tolerance);
        EXPECT_TRUE(control("cmdCancel")->isVisible());
        QTest::mouseClick(control<QPushButton>("cmdCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(answer);
}

TEST_F(QuestionBoxTest, ThreeButtonsOptionFirstAndItsAnswer) {
    EXPECT_TRUE(ask(
        [this](QWidget*) {
            EXPECT_EQ(control<QPushButton>("cmdOption")->text(), QStringLiteral("列印"));
            const ui::TwipsRect option = at("cmdOption");
            const ui::TwipsRect ok = at("cmdOK");
            const ui::TwipsRect cancel = at("cmdCancel");
            EXPECT_NEAR(option.left, 10, ui::twipsPerPixelX());
            EXPECT_LT(option.left + option.width, ok.left);
            EXPECT_LT(ok.left + ok.width, cancel.left);
            QTest::mouseClick(control<QPushButton>("cmdOption"), Qt::LeftButton);
        },
        QStringLiteral("列印")));
    // The option button also answers true, so only this flag tells it from OK. The second call
    // shows that the flag is reset for each answer and not carried over.
    EXPECT_TRUE(f_.BUTTONOPTION);
    EXPECT_TRUE(ask(press("cmdOK"), QStringLiteral("列印")));
    EXPECT_FALSE(f_.BUTTONOPTION);
}

TEST_F(QuestionBoxTest, TheCloseBoxAnswersFalseWhateverTheLastCallAnswered) {
    EXPECT_TRUE(ask(press("cmdOption"), QStringLiteral("列印")));
    QWidget* first = f_.window();
    // The call before answered true with BUTTONOPTION set, so a stale value of either would show
    // up here.
    EXPECT_FALSE(ask([](QWidget* w) { w->close(); }, QStringLiteral("列印")));
    EXPECT_FALSE(f_.BUTTONOPTION);
    EXPECT_EQ(f_.window(), nullptr);  // unloaded: the next call loads afresh
    // The old pointer is only compared, never dereferenced, as its window may already be
    // destroyed.
    EXPECT_TRUE(ask([this, first](QWidget* w) {
        EXPECT_NE(w, first);
        QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
    }));
}

TEST_F(QuestionBoxTest, ABlankMessageHidesTheMessageArea) {
    // Three spaces rather than an empty string: a message of nothing but blanks counts as no
    // message.
    ask(
        [this](QWidget*) {
            EXPECT_FALSE(control("ela1")->isVisible());
            QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        },
        {}, QStringLiteral("N"), QStringLiteral("   "));
}

class QuestionBoxListTest : public QuestionBoxTest {
protected:
    // The database must be created before the connection opens it. The second row has a NULL
    // Remark so that the list can be checked for how it shows a missing value.
    void SetUp() override {
        db_ = std::make_unique<test::TestDatabase>(test::DbKind::SQLite, env_.dir());
        cn_.open(db_->connString());
        cn_.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES "
                                   "('KPTYPE', 'A', '熱炒', 'RED'), ('KPTYPE', 'B', '冷盤', NULL)"));
    }
    // Declared before the connection, which is therefore destroyed first, while its database still
    // exists.
    std::unique_ptr<test::TestDatabase> db_;
    db::Connection cn_;
};

TEST_F(QuestionBoxListTest, RecordsBecomeColumnsBesideTheFieldNames) {
    db::Recordset rs = cn_.query(QStringLiteral("SELECT Code, Dscp, Remark FROM xxCODE ORDER BY Code"));
    ask(
        [this](QWidget*) {
            const auto* g = control<ui::FlexGrid>("fgList");
            // The list is turned on its side: three fields give three rows, and one column of
            // field names plus two records gives three columns. Cell (1, 2) is thus Dscp of the
            // second record, which ORDER BY makes code B.
            EXPECT_EQ(g->Rows(), 3);
            EXPECT_EQ(g->Cols(), 3);
            EXPECT_EQ(g->FixedCols(), 1);
            EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Dscp"));
            EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("冷盤"));
            EXPECT_EQ(g->TextMatrix(2, 2), QString());  // NULL
            EXPECT_TRUE(control("elaList")->isVisible());
            // The message area leaves room for the list.
            EXPECT_NEAR(at("ela1").height, at("vsElastic2").height - 100 - 1590, 2 * ui::twipsPerPixelY());
            EXPECT_LE(at("ela1").top + at("ela1").height, at("elaList").top);
            QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        },
        {}, {}, QStringLiteral("部門"), &rs);
}

TEST_F(QuestionBoxListTest, AnEmptyRecordsetLeavesTheListHiddenAndTheShortWindowShort) {
    // The condition is never true, so the recordset has a field but no records. Passing a
    // recordset is not enough to show the list.
    db::Recordset rs = cn_.query(QStringLiteral("SELECT Code FROM xxCODE WHERE 1 = 0"));
    ask(
        [this](QWidget* w) {
            EXPECT_FALSE(control("elaList")->isVisible());
            EXPECT_NEAR(ui::twipsGeometry(w).height, 4200, ui::twipsPerPixelY());
            QTest::mouseClick(control<QPushButton>("cmdOK"), Qt::LeftButton);
        },
        {}, {}, QStringLiteral("沒有資料"), &rs, true);
}

TEST_F(QuestionBoxTest, WithoutADisplayTheNotifierAnswers) {
    ui::setDisplayAvailableForTesting(false);
    // Answers are used up in call order: OK makes the first call true, Cancel makes the second
    // false.
    env_.notifier.answers = {mb::OK, mb::Cancel};
    EXPECT_TRUE(f_.SHOWMSG(QStringLiteral("參數載入完成"), QStringLiteral("訊息視窗"), QStringLiteral("N")));
    EXPECT_FALSE(f_.SHOWMSG(QStringLiteral("確定嗎?"), QString(), QString(), nullptr, QStringLiteral("確定"),
                            QStringLiteral("取消"), false, QStringLiteral("列印")));
    // Restored before the ASSERT below, which would leave the test early and keep the display off
    // for the tests that follow.
    ui::setDisplayAvailableForTesting(true);
    ASSERT_EQ(env_.notifier.boxes.size(), 2u);
    EXPECT_EQ(env_.notifier.boxes[0].prompt, QStringLiteral("參數載入完成"));
    EXPECT_EQ(env_.notifier.boxes[0].buttons, mb::OKOnly);
    EXPECT_EQ(env_.notifier.boxes[0].title, QStringLiteral("訊息視窗"));
    // The option caption was passed, but the notifier's box offers only OK and Cancel, so
    // BUTTONOPTION stays false on this path.
    EXPECT_EQ(env_.notifier.boxes[1].buttons, mb::OKCancel);
    EXPECT_FALSE(f_.BUTTONOPTION);
    EXPECT_EQ(f_.window(), nullptr);  // no window was made
}

TEST_F(QuestionBoxTest, ListLinesAndSettings) {
    // Adding a line loads the window without showing it, which is why control() works afterwards.
    // Tabs separate the cells; after a line of three cells and one of two, the grid has two
    // columns.
    f_.AddLine(QStringLiteral("a\tb\tc"));
    f_.AddLine(QStringLiteral("d\te"));
    auto* g = control<ui::FlexGrid>("fgList");
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("e"));
    f_.SetList(1, 1, 9);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_DOUBLE_EQ(g->FontSize(), 9.0);
    // Clearing also undoes SetList: the fixed rows go back to 0 and the font to 12, so settings do
    // not leak into the next list.
    f_.ClearMsgFrom();
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_EQ(g->Cols(), 0);
    EXPECT_EQ(g->FixedRows(), 0);
    EXPECT_DOUBLE_EQ(g->FontSize(), 12.0);
    EXPECT_TRUE(env_.notifier.boxes.empty());
}

}  // namespace
}  // namespace kp
