/*
 * Checks that an InputBlock keeps mouse and keyboard input from one window for as long as the
 * block lives, while another window goes on taking it and no widget is disabled.
 */
#include "platform/ui/inputblock.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

namespace kp::ui {
namespace {

// Button and edit are created without a parent; adding them to the layout makes them children of
// widget, which deletes them.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(button);
        layout->addWidget(edit);
        widget.show();
        edit->setFocus();
    }
    QWidget widget;
    QPushButton* button = new QPushButton(QStringLiteral("OK"));
    QLineEdit* edit = new QLineEdit;
};

TEST(InputBlock, TheWindowRefusesInputWithoutBeingDisabled) {
    Window held;
    Window other;
    QSignalSpy heldClicks(held.button, &QPushButton::clicked);
    QSignalSpy otherClicks(other.button, &QPushButton::clicked);
    // The optional lets the test end the block midway with reset() and then repeat the same input
    // on the same window.
    std::optional<InputBlock> block(std::in_place, held.widget);

    QTest::mouseClick(held.button, Qt::LeftButton);
    QTest::keyClicks(held.edit, QStringLiteral("ab"));
    QTest::mouseClick(other.button, Qt::LeftButton);
    EXPECT_EQ(heldClicks.count(), 0);
    EXPECT_EQ(held.edit->text(), QString());
    EXPECT_EQ(otherClicks.count(), 1) << "other windows take input";
    // Nothing was disabled, so nothing greys or repaints.
    EXPECT_TRUE(held.widget.isEnabled());
    EXPECT_TRUE(held.button->isEnabled());
    EXPECT_TRUE(held.edit->isEnabled());

    block.reset();
    QTest::mouseClick(held.button, Qt::LeftButton);
    QTest::keyClicks(held.edit, QStringLiteral("ab"));
    EXPECT_EQ(heldClicks.count(), 1);
    EXPECT_EQ(held.edit->text(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace kp::ui
