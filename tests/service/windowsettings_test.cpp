/*
 * Checks the settings a window reads from two sources, the parameter table and the ini file. The
 * table is a lookup over a map, so a test states just the rows it needs. The cycle time test
 * varies the table without an ini file, and the ini test varies the file with an empty table.
 */
#include "service/windowsettings.h"

#include "support/testenv.h"

#include <map>

namespace kp::service {
namespace {

// getParamValue over a fixed table: a missing or empty value is not found.
ParamReader table(std::map<QString, QString> rows) {
    return [rows](const QString& id, QString& value) {
        auto it = rows.find(id);
        if (it == rows.end()) return false;
        // Written even when the stored text is empty and the result is false.
        value = it->second;
        return !value.isEmpty();
    };
}

TEST(WindowSettings, CycleTimeDefaultsAndLimits) {
    struct Case {
        std::optional<QString> stored;
        double expected;
    };
    // Missing and empty values give the default 4; others are kept within 1 to 15. So 0, -3 and
    // abc end at 1, 20 ends at 15, and 2.5 passes unchanged.
    const Case cases[] = {{std::nullopt, 4}, {QStringLiteral(""), 4},     {QStringLiteral("0"), 1},
                          {QStringLiteral("abc"), 1}, {QStringLiteral("20"), 15}, {QStringLiteral("2.5"), 2.5},
                          {QStringLiteral("15"), 15}, {QStringLiteral("-3"), 1}};
    test::TestEnv env;
    for (const Case& c : cases) {
        std::map<QString, QString> rows;
        // Without a stored value no row is added, which is a different case from a row with empty
        // text.
        if (c.stored) rows[QStringLiteral("KPCycleTime")] = *c.stored;
        const WindowSettings s = readWindowSettings(env.path(QStringLiteral("none.ini")), table(rows));
        EXPECT_EQ(s.KPCycleTime, c.expected) << (c.stored ? c.stored->toStdString() : "missing");
    }
}

TEST(WindowSettings, IniKeysAndStandByMode) {
    struct Case {
        QByteArray ini;
        QString standByMode;
        bool standBy;
        QString standByPrinter;
    };
    // The mode is upper-cased, y to Y; Y, 1 and 2 turn stand-by on, 3 and a missing key do not.
    // The printer name is trimmed, and CPrinter takes its place when nothing is left.
    const Case cases[] = {
        {"StandByMode=y\r\nStandByPrinter=   \r\n", "Y", true, "CPrinter"},
        {"StandByMode=3\r\nStandByPrinter= EPSON 2 \r\n", "3", false, "EPSON 2"},
        {"StandByMode=1\r\n", "1", true, "CPrinter"},
        {"StandByMode=2\r\n", "2", true, "CPrinter"},
        {"", "", false, "CPrinter"},
    };
    for (const Case& c : cases) {
        test::TestEnv env;
        const QString ini = env.path(QStringLiteral("kitchenprint.ini"));
        test::writeBytes(ini, "[PARAM]\r\nNoCheckPrinter=Y\r\nCanRePrint=y\r\nTrayMode=Y\r\n" + c.ini);
        const WindowSettings s = readWindowSettings(ini, table({}));
        EXPECT_EQ(s.StandByMode, c.standByMode);
        EXPECT_EQ(s.standBy(), c.standBy) << c.ini.constData();
        EXPECT_EQ(s.StandByPrinter, c.standByPrinter);
        EXPECT_EQ(s.NoCheckPrinter, QStringLiteral("Y"));
        EXPECT_EQ(s.CanRePrint, QStringLiteral("y"));  // compared as stored
        EXPECT_EQ(s.TrayMode, QStringLiteral("Y"));
        // No ini text here sets this, so it is the default.
        EXPECT_EQ(s.TestSlipMinLen, 2550);
    }
}

TEST(WindowSettings, AlertQtyIsUpperCasedWhenFound) {
    EXPECT_EQ(readAlertQty(table({{QStringLiteral("KPAlertQty"), QStringLiteral("y")}})), QStringLiteral("Y"));
    EXPECT_EQ(readAlertQty(table({})), QString());
}

}  // namespace
}  // namespace kp::service
