/*
 * Operates the pick-list dialog as a user would, with clicks and keys, and checks what it hands
 * back. The calls that show the dialog block until its window is hidden, so a ModalDriver has to
 * be constructed first; its action then runs from inside that wait. The answer is read from the
 * return value and from PickCode and PickDscp, or from two text boxes. The base fixture fills the
 * list by hand, while the derived one adds a SQLite table with five codes for the tests that load
 * from a query or recordset.
 */
#include "foundation/windows/picklistdialog.h"
#include "foundation/globals.h"
#include "modaldriver.h"
#include "platform/db/connection.h"
#include "platform/db/support/testdatabase.h"
#include "platform/ui/twips.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kp {
namespace {

using test::ModalDriver;

class PickListDialogTest : public ::testing::Test {
protected:
    // The list the kitchen-port maintenance builds: position and printer name.
    void fillPrinters() {
        f_.load();
        // Cuts the list back to its heading, so tests that refill it in a loop do not pile up
        // rows.
        f_.fgCode().setRows(1);
        const QStringList printers{QStringLiteral("EPSON A"), QStringLiteral("EPSON B"), QStringLiteral("廚房三")};
        // The tab separates the two cells. Codes count from 0, so grid row 3 holds code "2".
        for (int i = 0; i < printers.size(); ++i) f_.fgCode().AddItem(QString::number(i) + u'\t' + printers[i]);
    }
    bool pick(std::function<void(QWidget*)> inside, const std::optional<QString>& head1 = std::nullopt,
              const std::optional<QString>& head2 = std::nullopt) {
        // Must stay alive until PickList returns: its safety timer is a member and would stop with
        // it.
        ModalDriver driver([this] { return f_.window(); }, std::move(inside));
        return f_.PickList(head1, head2);
    }
    void clickRow(int gridRow) {
        ui::FlexGrid& g = f_.fgCode();
        // gridRow counts the heading but the model does not: with one fixed row, grid row 3 is
        // model row 2. visualRect answers in viewport coordinates, hence the click on the
        // viewport.
        const QRect cell = g.visualRect(g.model()->index(gridRow - g.FixedRows(), 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    }
    void key(Qt::Key k) {
        // Keyboard focus is settled once the window is active; before that, keyTarget could fall
        // back to the window itself. A failed ASSERT leaves this helper only, not the calling
        // test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f_.window(), 1000));
        QTest::keyClick(test::keyTarget(f_.window()), k);
    }

    test::TestEnv env_;
    PickListDialog f_;
};

TEST_F(PickListDialogTest, AClickPicksTheThirdPrinter) {
    fillPrinters();
    EXPECT_TRUE(pick([this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("代碼輸入輔助視窗"));
        clickRow(3);
    }));
    EXPECT_EQ(f_.PickCode, QStringLiteral("2"));
    EXPECT_EQ(f_.PickDscp, QStringLiteral("廚房三"));
    EXPECT_NE(f_.window(), nullptr);  // a pick only hides it
}

TEST_F(PickListDialogTest, EnterOrSpacePickTheCurrentRow) {
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        fillPrinters();
        EXPECT_TRUE(pick([this, k](QWidget*) {
            // setRow counts the heading as row 0, so row 2 is the second printer, with code "1".
            f_.fgCode().setRow(2);
            QTest::keyClick(&f_.fgCode(), k);  // the grid has the keyboard
        })) << k;
        EXPECT_EQ(f_.PickCode, QStringLiteral("1"));
        EXPECT_EQ(f_.PickDscp, QStringLiteral("EPSON B"));
    }
}

TEST_F(PickListDialogTest, EscCancelOrTheCloseBoxAnswerFalseAndClearThePick) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {
        {"esc", [this](QWidget*) { key(Qt::Key_Escape); }},
        {"cancel", [this](QWidget* w) {
             QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
         }},
        {"close box", [](QWidget* w) { w->close(); }},
        // Enter with no data row current picks nothing; Esc then cancels.
        {"enter on no row", [this](QWidget*) {
             // Row 0 is the heading. The window has to stay open after Enter, so the case needs
             // Esc to end the wait.
             f_.fgCode().setRow(0);
             QTest::keyClick(&f_.fgCode(), Qt::Key_Return);
             EXPECT_TRUE(f_.window()->isVisible());
             key(Qt::Key_Escape);
         }},
    };
    for (const Case& c : cases) {
        fillPrinters();
        // Old values are planted so that a cancel which merely left the fields alone would be
        // noticed.
        f_.PickCode = QStringLiteral("old");
        f_.PickDscp = QStringLiteral("old");
        EXPECT_FALSE(pick(c.act)) << c.what;
        EXPECT_EQ(f_.PickCode, QString()) << c.what;
        EXPECT_EQ(f_.PickDscp, QString()) << c.what;
    }
}

TEST_F(PickListDialogTest, HeadingsLeftOutKeepTheirText) {
    fillPrinters();
    pick([this](QWidget*) { key(Qt::Key_Escape); }, std::nullopt, QStringLiteral("印表機"));
    EXPECT_EQ(f_.fgCode().TextMatrix(0, 0), QStringLiteral("代碼"));
    EXPECT_EQ(f_.fgCode().TextMatrix(0, 1), QStringLiteral("印表機"));
    // An empty string is a given heading and blanks the cell; only nullopt means "leave it". The
    // next call passes nullopt and finds the blank kept, not the default text restored.
    pick([this](QWidget*) { key(Qt::Key_Escape); }, QString());
    EXPECT_EQ(f_.fgCode().TextMatrix(0, 0), QString());
    pick([this](QWidget*) { key(Qt::Key_Escape); });
    EXPECT_EQ(f_.fgCode().TextMatrix(0, 0), QString());  // stays empty while loaded
}

TEST_F(PickListDialogTest, ShownAtTheBottomRightEveryTime) {
    fillPrinters();
    for (int call = 0; call < 2; ++call) {
        pick([this](QWidget* w) {
            const ui::TwipsRect r = ui::twipsGeometry(w);
            // The tolerance is one pixel expressed in twips, since a window can only sit on whole
            // pixels.
            EXPECT_NEAR(r.left, ui::screenWidth() - r.width, ui::twipsPerPixelX());
            EXPECT_NEAR(r.top, ui::screenHeight() - r.height - 375, ui::twipsPerPixelY());
            // Without this move the second round would pass even if the dialog were placed on its
            // first showing only.
            w->move(10, 10);  // the operator moves it away
            key(Qt::Key_Escape);
        });
    }
}

class PickListDialogDbTest : public PickListDialogTest {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::TestDatabase>(test::DbKind::SQLite, env_.dir());
        cn_.open(db_->connString());
        // Codes start at 1 here, so with the heading in row 0 grid row n holds code Cn.
        for (int i = 1; i <= 5; ++i)
            cn_.execute(QStringLiteral("INSERT INTO xxCODE (CodeType, Code, Dscp) VALUES ('KPTYPE', ?, ?)"),
                        {QStringLiteral("C%1").arg(i), QStringLiteral("部門%1").arg(i)});
    }
    std::unique_ptr<test::TestDatabase> db_;
    db::Connection cn_;
};

TEST_F(PickListDialogDbTest, FGLoadNoRedrawCountsTheHeadingRow) {
    ui::FlexGrid g;
    g.setCols(2);
    g.AddItem(QStringLiteral("old\trow"));
    int count = -1;
    // An empty result removes the old row but does not write the count, which stays -1.
    EXPECT_FALSE(f_.FGLoad_NoRedraw(g, QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE 1 = 0"), &count, &cn_));
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(count, -1);
    // The third field, CodeType, has no column to go to and is dropped; LoadFG would instead
    // change the column count to match the fields.
    EXPECT_TRUE(f_.FGLoad_NoRedraw(g, QStringLiteral("SELECT Code, Dscp, CodeType FROM xxCODE ORDER BY Code"), &count,
                                   &cn_));
    // Five codes plus the heading, unlike FGLoadRST, whose count leaves the heading out.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Cols(), 2);  // as many cells as the grid has columns
    EXPECT_EQ(g.TextMatrix(5, 1), QStringLiteral("部門5"));
    EXPECT_TRUE(g.Redraw());
}

TEST_F(PickListDialogDbTest, FGLoadNoRedrawReportsAFailingQuery) {
    ui::FlexGrid g;
    // The count is optional, so a null pointer is passed for it.
    EXPECT_FALSE(f_.FGLoad_NoRedraw(g, QStringLiteral("SELECT x FROM nowhere"), nullptr, &cn_));
    ASSERT_EQ(env_.notifier.boxes.size(), 1u);
    EXPECT_TRUE(env_.notifier.boxes[0].prompt.contains(QStringLiteral("FGLoad_NoRedraw\r\npvSQL:SELECT x FROM nowhere")));
    EXPECT_TRUE(g.Redraw());
}

TEST_F(PickListDialogDbTest, PickRSTHeadsTheListAndPicks) {
    db::Recordset rs = cn_.query(QStringLiteral("SELECT Code, Dscp FROM xxCODE ORDER BY Code"));
    // The headings are checked inside the wait, which shows they are set before the operator can
    // act. The driver is built directly because pick() calls PickList, not PickRST.
    ModalDriver driver([this] { return f_.window(); }, [this](QWidget*) {
        EXPECT_EQ(f_.fgCode().TextMatrix(0, 0), QStringLiteral("代碼"));
        EXPECT_EQ(f_.fgCode().TextMatrix(0, 1), QStringLiteral("部門"));
        clickRow(4);
    });
    EXPECT_TRUE(f_.PickRST(rs, std::nullopt, QStringLiteral("部門")));
    EXPECT_EQ(f_.PickCode, QStringLiteral("C4"));
    EXPECT_EQ(f_.PickDscp, QStringLiteral("部門4"));
}

TEST_F(PickListDialogDbTest, ShowPickWritesThePickIntoTheTextBoxes) {
    // ShowPick takes no connection argument, so the global one is opened on the test database, and
    // released at the end before the fixture destroys that database.
    gCN = std::make_unique<db::Connection>();
    gCN->open(db_->connString());
    QLineEdit code;
    QLineEdit dscp;
    ModalDriver driver([this] { return f_.window(); }, [this](QWidget*) { clickRow(2); });
    EXPECT_TRUE(f_.ShowPick(QStringLiteral("SELECT Code, Dscp FROM xxCODE ORDER BY Code"), &code, &dscp));
    EXPECT_EQ(code.text(), QStringLiteral("C2"));
    EXPECT_EQ(dscp.text(), QStringLiteral("部門2"));
    EXPECT_EQ(f_.PickCode, QString());  // untouched
    gCN.reset();
}

}  // namespace
}  // namespace kp
