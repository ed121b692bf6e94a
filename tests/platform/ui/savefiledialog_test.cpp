#include "platform/ui/display.h"
#include "platform/ui/savefiledialog.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kp::ui {
namespace {

class SaveFile : public ::testing::Test {
protected:
    // The chooser is global and its lambda holds this fixture, so it has to be cleared before the
    // fixture is gone.
    ~SaveFile() override { setSaveFileChooserForTesting({}); }
    // The window answers `answer`; the request it saw is kept.
    void answer(std::optional<QString> a) {
        setSaveFileChooserForTesting([this, a](const SaveFileRequest& r) {
            seen = r;
            return a;
        });
    }
    test::TestEnv env;
    SaveFileRequest seen;
};

TEST_F(SaveFile, ClassicFiltersBecomeQtFilters) {
    // Texts and patterns come in pairs split at "|"; the closing "|" adds no empty filter.
    EXPECT_EQ(qtFilters(QStringLiteral("csv檔案(*.csv)|*.csv|所有檔案|*.*|")),
              QStringList({QStringLiteral("csv檔案(*.csv) (*.csv)"), QStringLiteral("所有檔案 (*.*)")}));
    // Qt separates patterns by blanks, so ";" becomes one.
    EXPECT_EQ(qtFilters(QStringLiteral("圖片|*.png;*.jpg")), QStringList({QStringLiteral("圖片 (*.png *.jpg)")}));
    EXPECT_TRUE(qtFilters(QString()).isEmpty());
}

TEST_F(SaveFile, TheChosenPathComesBackAbsoluteAndAdjustedAndCancelGivesNothing) {
    answer(env.path(QStringLiteral("out")));
    const auto path = askSaveFile({QStringLiteral("存檔"), QStringLiteral("x|*.x|"), QStringLiteral("報表"),
                                   [](const QString& p) { return p + QStringLiteral(".xlsx"); }});
    EXPECT_EQ(path, env.path(QStringLiteral("out.xlsx")));
    EXPECT_EQ(seen.proposedName, QStringLiteral("報表"));
    EXPECT_TRUE(env.notifier.boxes.empty());

    // Both no value and an empty path from the chooser count as cancelled.
    answer(std::nullopt);
    EXPECT_EQ(askSaveFile({{}, {}, QStringLiteral("a\\b"), {}}), std::nullopt);
    answer(QString());
    EXPECT_EQ(askSaveFile({}), std::nullopt);
}

TEST_F(SaveFile, AnExistingFileIsReplacedOnlyWhenTheOperatorSaysYesToTheAdjustedName) {
    // Only r.xlsx exists. The chooser answers r.xls and the adjustment appends "x", so the
    // question has to name r.xlsx, the file that would be lost.
    test::writeBytes(env.path(QStringLiteral("r.xlsx")), "old");
    answer(env.path(QStringLiteral("r.xls")));
    const SaveFileRequest request{QStringLiteral("存檔"), {}, {}, [](const QString& p) { return p + u'x'; }};
    env.notifier.answers = {mb::No};
    EXPECT_EQ(askSaveFile(request), std::nullopt);
    ASSERT_EQ(env.notifier.boxes.size(), 1U);
    EXPECT_EQ(env.notifier.boxes[0].prompt, replaceFileQuestion(env.path(QStringLiteral("r.xlsx"))));
    env.notifier.answers = {mb::Yes};
    EXPECT_EQ(askSaveFile(request), env.path(QStringLiteral("r.xlsx")));
}

TEST_F(SaveFile, WithoutADisplayNothingOpensAndItCountsAsCancelled) {
    // This setting outlives the test, so it is put back to automatic detection at the end.
    setDisplayAvailableForTesting(false);
    const QString before = QDir::currentPath();
    EXPECT_EQ(askSaveFile({{}, QStringLiteral("csv|*.csv|"), QStringLiteral("r"), {}}), std::nullopt);
    EXPECT_EQ(QDir::currentPath(), before);
    setDisplayAvailableForTesting(std::nullopt);
}

}  // namespace
}  // namespace kp::ui
