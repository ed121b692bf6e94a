/*
 * Checks a message window that closes by itself after some seconds, or earlier on a character key
 * or a click. Time comes from an injected clock, so a message of fifteen seconds needs no real
 * wait. For the modal SHOWMSG, show() runs a callback inside the wait and returns the clock time
 * that passed, which tells a timed close from an immediate one. ShowGo returns at once, so its
 * test advances the clock and inspects the window directly.
 */
#include "foundation/windows/timedmessage.h"
#include "foundation/globals.h"
#include "modaldriver.h"
#include "platform/os/program.h"
#include "platform/ui/twips.h"
#include "support/testenv.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kp {
namespace {

using test::ModalDriver;

class TimedMessageTest : public ::testing::Test {
protected:
    // Shows the message modally with `act` running inside the wait; returns
    // the seconds of the injected clock that passed until it closed.
    qint64 show(const QVariant& msg, const std::optional<QVariant>& seconds, std::function<void(QWidget*)> act) {
        // The clock moves only when a callback advances it, so the difference counts ticks and not
        // the running time of the test.
        const QDateTime start = env_.clock.now();
        ModalDriver driver([this] { return f_.window(); }, std::move(act));
        f_.SHOWMSG(msg, seconds);
        return start.secsTo(env_.clock.now());
    }
    // Lets the one-second ticks run until the window closes (at most 30).
    void tickUntilClosed() {
        // The window is checked before each step, so the clock stops on the very tick that closes
        // it and show() returns an exact number. The bound exceeds the longest time used here, 15,
        // and ends the loop if the window stays open.
        for (int i = 0; i < 30 && f_.window(); ++i) env_.clock.advance(1000);
    }
    template <class W = QWidget>
    W* control(const char* name) {
        return f_.window()->findChild<W*>(QString::fromLatin1(name));
    }
    // An operator's key on the active window, or a click on one of its controls.
    static std::function<void(QWidget*)> key(Qt::Key k) {
        return [k](QWidget* w) {
            // Keys go to the widget with the focus, which needs an active window. A failed ASSERT
            // leaves only this lambda, not the whole test.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w, 1000));
            QTest::keyClick(test::keyTarget(w), k);
        };
    }
    std::function<void(QWidget*)> click(const char* name, QPoint at = QPoint(2, 2)) {
        return [this, name, at](QWidget*) { QTest::mouseClick(control(name), Qt::LeftButton, {}, at); };
    }

    test::TestEnv env_;
    TimedMessage f_;
};

TEST_F(TimedMessageTest, ClosesAfterItsSecondsAndAtLeastOne) {
    struct Case {
        std::optional<QVariant> seconds;
        qint64 expected;
    };
    // Seconds left out mean 3. Zero and negative values are raised to 1, text holding a number is
    // converted, and 2.5 counts as 2. The same object is used for every case, so each close must
    // leave it ready to load again.
    const Case cases[] = {{std::nullopt, 3}, {15, 15}, {1, 1}, {0, 1}, {-4, 1}, {QStringLiteral("2"), 2}, {2.5, 2}};
    for (const Case& c : cases) {
        const qint64 shown = show(QStringLiteral("!!! 請注意 !!!"), c.seconds, [this](QWidget*) { tickUntilClosed(); });
        EXPECT_EQ(shown, c.expected) << (c.seconds ? c.seconds->toString().toStdString() : "left out");
        EXPECT_EQ(f_.window(), nullptr);
    }
    EXPECT_TRUE(env_.notifier.boxes.empty());
}

TEST_F(TimedMessageTest, CharacterKeysAndClicksOnFrameMessageOrButtonCloseAtOnce) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
    };
    // Enter, Esc and Backspace belong here because their key events carry a control character as
    // text, unlike the arrow or function keys of the next test.
    const Case cases[] = {
        {"letter", key(Qt::Key_A)},
        {"digit", key(Qt::Key_5)},
        {"punctuation", key(Qt::Key_Comma)},
        {"space", key(Qt::Key_Space)},
        {"enter", key(Qt::Key_Return)},
        {"esc", key(Qt::Key_Escape)},
        {"backspace", key(Qt::Key_Backspace)},
        {"frame", click("Frame1", QPoint(3, 3))},
        {"exit button", click("cmdExit", QPoint(5, 5))},
        {"message", [this](QWidget*) {
             // A QPlainTextEdit takes mouse input on its viewport, so the click has to go there
             // and not to the edit itself.
             QTest::mouseClick(control<QPlainTextEdit>("txtMsg")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
         }},
    };
    for (const Case& c : cases) {
        // Zero is expected because these callbacks never advance the clock: of the 15 seconds none
        // has passed, so only the key or click can have closed the window.
        EXPECT_EQ(show(QStringLiteral("msg"), 15, c.act), 0) << c.what;
        EXPECT_EQ(f_.window(), nullptr) << c.what;
    }
}

TEST_F(TimedMessageTest, KeysWithoutACharacterAndClicksOnLabelsOrLogoDoNotClose) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {{"F5", key(Qt::Key_F5)},         {"arrow", key(Qt::Key_Left)},
                          {"shift", key(Qt::Key_Shift)},   {"shop name", click("lblCustName")},
                          {"title", click("lblMsg")},      {"logo", click("imgLogo")}};
    for (const Case& c : cases) {
        const qint64 shown = show(QStringLiteral("msg"), 4, [this, &c](QWidget* w) {
            c.act(w);
            // Checked before any tick, so a wrong early close is seen at once. The full 4 seconds
            // measured afterwards show that the input did not change the closing time either.
            EXPECT_NE(f_.window(), nullptr) << c.what;
            tickUntilClosed();
        });
        EXPECT_EQ(shown, 4) << c.what;
    }
}

TEST_F(TimedMessageTest, LoadsAfreshWithShopNameTitleAndTheMessageOnSeveralLines) {
    // The shop name is a global that the window reads when it loads. Changing it between two calls
    // shows that the second window does not keep the first one's text.
    CustName = QStringLiteral("好味餐廳");
    show(QStringLiteral("!!! 請注意 !!!\r\n本程式結束後, 廚房印表機就不再印菜單!\r\n"), 1, [this](QWidget*) {
        EXPECT_EQ(control<QLabel>("lblCustName")->text(), QStringLiteral("好味餐廳"));
        EXPECT_EQ(control<QLabel>("lblMsg")->text(), os::programTitle());
        const QPlainTextEdit* txt = control<QPlainTextEdit>("txtMsg");
        // Two line ends split the text into three blocks, the last one empty. The carriage returns
        // must be gone while the line breaks stay.
        EXPECT_EQ(txt->document()->blockCount(), 3);
        EXPECT_FALSE(txt->toPlainText().contains(u'\r'));
        tickUntilClosed();
    });
    CustName = QStringLiteral("第二家");
    show(QStringLiteral("x"), 1, [this](QWidget*) {
        EXPECT_EQ(control<QLabel>("lblCustName")->text(), QStringLiteral("第二家"));
        tickUntilClosed();
    });
    // The global outlives this test, so it is emptied for the ones that follow.
    CustName.clear();
}

TEST_F(TimedMessageTest, LaidOutInTwipsAndCentred) {
    show(QStringLiteral("x"), 1, [this](QWidget* w) {
        const double tx = ui::twipsPerPixelX();
        const double ty = ui::twipsPerPixelY();
        const ui::TwipsRect form = ui::twipsGeometry(w);
        EXPECT_NEAR(form.width, 7155, tx);
        EXPECT_NEAR(form.height, 5205, ty);
        EXPECT_NEAR(form.left, (ui::screenWidth() - form.width) / 2.0, tx);
        // A further 375 twips are taken off before halving, so the window sits 187.5 twips higher
        // than the exact centre.
        EXPECT_NEAR(form.top, (ui::screenHeight() - form.height - 375) / 2.0, ty);
        const ui::TwipsRect txt = ui::twipsGeometry(control<QWidget>("txtMsg"));
        EXPECT_NEAR(txt.left, 780, tx);
        EXPECT_NEAR(txt.top, 600, ty);
        EXPECT_NEAR(txt.width, 5445, tx);
        EXPECT_NEAR(txt.height, 3375, ty);
        EXPECT_EQ(control<QPushButton>("cmdExit")->text(), QStringLiteral("離開"));
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        tickUntilClosed();
    });
}

TEST_F(TimedMessageTest, SecondsThatAreNoSmallNumberAreReportedAndNothingShows) {
    struct Case {
        QVariant seconds;
        int number;
    };
    // Text that is no number is reported with code 13 and a number that is too large with code 6.
    // No driver is needed, since a call that fails on its seconds never starts to wait.
    for (const Case& c : {Case{QStringLiteral("abc"), 13}, Case{40000, 6}}) {
        env_.notifier.boxes.clear();
        f_.SHOWMSG(QStringLiteral("x"), c.seconds);  // returns at once: nothing shown
        ASSERT_EQ(env_.notifier.boxes.size(), 1u);
        EXPECT_TRUE(env_.notifier.boxes[0].prompt.contains(QStringLiteral("處理程序: (frmMsg_ShowMsg)")));
        EXPECT_TRUE(env_.notifier.boxes[0].prompt.contains(QStringLiteral("代碼: %1").arg(c.number)));
        // A window that was loaded but never shown is accepted as well as none at all.
        EXPECT_TRUE(!f_.window() || !f_.window()->isVisible());
    }
}

TEST_F(TimedMessageTest, ShowGoReturnsAtOnceOnTopAndIgnoresTheOperatorForASecond) {
    f_.ShowGo(QStringLiteral("背景訊息"), 3);
    QWidget* w = f_.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    // The window starts disabled, so the key and the click below have no effect. The first tick
    // enables it, the second leaves it open and the third closes it, as 3 seconds were asked for.
    EXPECT_FALSE(w->isEnabled());
    QTest::keyClick(w, Qt::Key_A);
    QTest::mouseClick(control<QWidget>("Frame1"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(f_.window(), w);
    env_.clock.advance(1000);
    EXPECT_TRUE(w->isEnabled());
    env_.clock.advance(1000);
    EXPECT_EQ(f_.window(), w);
    env_.clock.advance(1000);
    EXPECT_EQ(f_.window(), nullptr);
}

TEST_F(TimedMessageTest, ShowMsgAfterShowGoReusesTheWindowModally) {
    f_.ShowGo(QStringLiteral("背景訊息"), 10);
    QWidget* first = f_.window();
    // The window is still counting down from 10 and still disabled when this call takes it over.
    // It must become modal and enabled at once, and the new time of 2 replaces the old one.
    const qint64 shown = show(QStringLiteral("前景"), 2, [this, first](QWidget* w) {
        EXPECT_EQ(w, first);
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(w->isEnabled());
        tickUntilClosed();
    });
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace kp
