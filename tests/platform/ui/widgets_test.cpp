/*
 * Covers the smaller interface helpers one by one: Qt's own texts in Chinese, twips conversion and
 * form geometry, tab-separated rows, modal waiting, key preview, the input box, the status panel
 * and the index tab. Widgets are driven by simulated input and timers, and signals are read back
 * through spies.
 */
#include "platform/ui/gridtext.h"
#include "platform/ui/indextab.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/qttexts.h"
#include "platform/ui/statuspanel.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kp::ui {
namespace {

TEST(QtTexts, MessageBoxButtonsAnswerInChinese) {
    ASSERT_TRUE(useChineseQtTexts()) << "package qt6-translations-l10n";
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("否")));
    EXPECT_TRUE(box.button(QMessageBox::Ok)->text().contains(QStringLiteral("確定")));
}

TEST(Twips, ConvertAtTheLogicalDpi) {
    // 1440 twips per logical inch.
    EXPECT_EQ(toPixelsX(1440), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    // The way back gives whole pixels only, so the expected value is cut down to a multiple of one
    // pixel. At 15 twips a pixel, 5910 is exactly 394 pixels and returns unchanged.
    EXPECT_EQ(toTwipsY(toPixelsY(5910)), 5910 - static_cast<int>(5910 % static_cast<int>(twipsPerPixelY())));
    QWidget parent;
    QWidget child(&parent);
    setTwipsGeometry(&child, 780, 600, 5445, 3375);
    const TwipsRect r = twipsGeometry(&child);
    EXPECT_NEAR(r.left, 780, twipsPerPixelX());
    EXPECT_NEAR(r.top, 600, twipsPerPixelY());
    EXPECT_NEAR(r.width, 5445, twipsPerPixelX());
    EXPECT_NEAR(r.height, 3375, twipsPerPixelY());
}

TEST(Twips, FormHeightReadsBackWithItsFrame) {
    QWidget form;
    setClientSize(&form, 6195, 5400);
    form.show();
    setFormHeight(&form, 4200);
    EXPECT_NEAR(twipsGeometry(&form).height, 4200, twipsPerPixelY());
    setFormLeft(&form, 3000);
    setFormTop(&form, 1500);
    EXPECT_NEAR(twipsGeometry(&form).left, 3000, twipsPerPixelX());
    EXPECT_NEAR(twipsGeometry(&form).top, 1500, twipsPerPixelY());
}

TEST(Twips, FixedFrameStaysFixedAtItsNewSize) {
    QWidget form;
    form.setFixedSize(100, 100);
    // A fixed size is an equal minimum and maximum, so both limits have to move; otherwise the
    // form would be held at 100 pixels.
    setFormHeight(&form, 5910);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_NEAR(twipsGeometry(&form).height, 5910, twipsPerPixelY());
}

TEST(GridText, TabRowBlanksSeparatorsInsideValues) {
    // CR and LF each become a blank, hence two between "c" and "d"; the empty last value still
    // gets its tab.
    EXPECT_EQ(tabRow({QStringLiteral("a\tb"), QStringLiteral("c\r\nd"), QString()}), QStringLiteral("a b\tc  d\t"));
}

TEST(Modal, WaitsUntilHiddenWhileOtherTimersFire) {
    QWidget w;
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
        // The hide comes from a timer, so it can only happen if runModal keeps handling events.
        // Exactly 3 ticks show that it returns at once after the hide.
        if (++ticks == 3) w.hide();
    });
    other.start(5);
    runModal(&w);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
}

TEST(Modal, EndsWhenTheWindowIsDestroyed) {
    auto* w = new QWidget;
    // The zero timer fires only inside runModal's event loop, so the window dies while it is being
    // waited for. w must not be touched afterwards; getting past the call is the check.
    QTimer::singleShot(0, w, [w] { w->deleteLater(); });
    runModal(w);
    SUCCEED();
}

TEST(KeyPreview, SeesEachKeyOnceBeforeTheControl) {
    QWidget w;
    auto* edit = new QLineEdit(&w);
    std::vector<int> seen;
    installKeyPreview(&w, [&](QKeyEvent* e) {
        seen.push_back(e->key());
        // True keeps the key from the control. Qt passes a key the line edit ignores on to its
        // parent, so without a guard F5 would be previewed twice.
        return e->key() == Qt::Key_Escape;  // swallowed
    });
    w.show();
    w.activateWindow();
    // Focus takes effect only in an active window, so the test waits before relying on
    // focusWidget().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_F5);  // not handled by the line edit: travels to the window, seen once
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_A, Qt::Key_Escape, Qt::Key_F5}));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST(InputBox, HeadlessGivesThePrefilledText) {
    // The test platform is offscreen: nobody could answer the box.
    EXPECT_EQ(InputBox(QStringLiteral("Provider=SQLOLEDB"), QStringLiteral("資料庫連線密碼"), QStringLiteral("pre"), true),
              QStringLiteral("pre"));
}

TEST(InputBox, HandlerAnswersAndSeesTheMaskedRequest) {
    InputBoxRequest seen;
    setInputBoxHandler([&](const InputBoxRequest& r) {
        seen = r;
        return QStringLiteral("typed");
    });
    EXPECT_EQ(InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("d"), true), QStringLiteral("typed"));
    // The handler refers to a local variable and stays installed until cleared, so it is removed
    // right after the call.
    setInputBoxHandler({});
    EXPECT_TRUE(seen.masked);
    EXPECT_EQ(seen.title, QStringLiteral("t"));
    EXPECT_EQ(seen.defaultText, QStringLiteral("d"));
}

TEST(StatusPanel, CaptionAndFlood) {
    StatusPanel p;
    QSignalSpy clicked(&p, &StatusPanel::Click);
    p.resize(200, 24);
    p.show();
    p.setCaption(QStringLiteral("檢查新點單資料.."));
    // Values outside 0 to 100 are clamped: 150 reads back as 100 and -5 as 0.
    p.setFloodPercent(150);
    EXPECT_EQ(p.FloodPercent(), 100);
    p.setFloodPercent(-5);
    EXPECT_EQ(p.FloodPercent(), 0);
    EXPECT_EQ(p.Caption(), QStringLiteral("檢查新點單資料.."));
    QTest::mouseClick(&p, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
}

TEST(IndexTab, SwitchNamesOldAndNewTab) {
    IndexTab t;
    t.addTab(new QWidget, QStringLiteral("廚房印表機設定"));
    t.addTab(new QWidget, QStringLiteral("列印作業"));
    t.addTab(new QWidget, QStringLiteral("作業紀錄"));
    // The spy starts after the tabs are added, so it records just the two switches below, each as
    // old tab then new tab: 0 to 2, then 2 to 1.
    QSignalSpy sw(&t, &IndexTab::Switch);
    t.setCurrTab(2);
    t.setCurrTab(1);
    ASSERT_EQ(sw.size(), 2);
    EXPECT_EQ(sw[0][0].toInt(), 0);
    EXPECT_EQ(sw[0][1].toInt(), 2);
    EXPECT_EQ(sw[1][0].toInt(), 2);
    EXPECT_EQ(sw[1][1].toInt(), 1);
    EXPECT_EQ(t.CurrTab(), 1);
}

}  // namespace
}  // namespace kp::ui
