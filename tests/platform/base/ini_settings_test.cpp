/*
 * Covers two sources of settings: values looked up by section and key in an ini file, and the
 * store behind GetSetting, SaveSetting and DeleteSetting. The ini tests read a fixture and files
 * written into a TestEnv folder; the store test runs under a TestEnv too. Both lookups ignore the
 * case of names, and an absent entry reads as empty unless the caller passes a default.
 */
#include "platform/ini/profile.h"
#include "platform/settings/registry.h"
#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using kp::ini::readProfileString;

TEST(ProfileString, FixtureTable) {
    const QString file = QStringLiteral(KP_FIXTURES_DIR "/settings.ini");
    struct Case {
        const char* section;
        const char* key;
        QString value;
    } cases[] = {
        {"PARAM", "CustName", QStringLiteral("鼎泰小館")},    // case-insensitive, blanks dropped, first wins
        {"param", "CUSTNAME", QStringLiteral("鼎泰小館")},
        {"Other", "CustName", QStringLiteral("wrong section")},
        {"PARAM", "Quoted", QStringLiteral("  spaced value  ")},  // quotes removed, inner blanks kept
        {"PARAM", "Single", QStringLiteral("x")},
        {"PARAM", "Mismatch", QStringLiteral("\"abc'")},      // unmatched quotes stay
        {"PARAM", "Blank", QString()},
        {"PARAM", "no equals sign line", QString()},
        {"PARAM", "Equals", QStringLiteral("a=b")},
        {"PARAM", "Long", QString(255, u'a')},               // cut at 255 bytes
        {"PARAM", "Missing", QString()},
        {"Nowhere", "CustName", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readProfileString(file, QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.value)
            << c.section << "/" << c.key;
    // 130 Chinese characters are 260 bytes: the 255-byte cut keeps 127 and
    // ends in a lone lead byte, which reads as "?".
    const QString longChinese = readProfileString(file, QStringLiteral("PARAM"), QStringLiteral("LongChinese"));
    // 127 characters of two bytes make 254, so byte 255 is the first half of the 128th. The "?"
    // standing for it encodes to one byte, which keeps the length at 255.
    EXPECT_EQ(kp::text::byteLen(longChinese), 255);
    EXPECT_EQ(longChinese, QString(127, u'中') + u'?');
}

TEST(ProfileString, MissingFileAndLfOnlyFile) {
    kp::test::TestEnv env;
    EXPECT_EQ(readProfileString(env.path("none.ini"), QStringLiteral("PARAM"), QStringLiteral("GCNT")), QString());
    kp::test::writeBytes(env.path("lf.ini"), "[PARAM]\nGCNT=Provider=SQLite3;Database=pos.db\n");
    // The first equals sign ends the key; the later ones belong to the value, so a connection
    // string comes back whole.
    EXPECT_EQ(readProfileString(env.path("lf.ini"), QStringLiteral("PARAM"), QStringLiteral("gcnt")),
              QStringLiteral("Provider=SQLite3;Database=pos.db"));
}

TEST(RegistryStore, KeysIgnoreCaseAndSurviveReload) {
    kp::test::TestEnv env;
    using namespace kp::settings;
    EXPECT_EQ(GetSetting("DO3", "KP", "KPortFORM", "dflt"), QStringLiteral("dflt"));
    SaveSetting("DO3", "KP", "KPortFORM", "Y");
    SaveSetting("DO3", "SYS", "POSID", "01");
    EXPECT_EQ(GetSetting("do3", "kp", "kportform"), QStringLiteral("Y"));
    SaveSetting("do3", "KP", "KPORTFORM", "N\nsecond line");  // same key, other case: replaced
    EXPECT_EQ(GetSetting("DO3", "KP", "KPortFORM"), QStringLiteral("N\nsecond line"));
    // Replacing and reading back an entry of KP must leave the SYS section as it was.
    EXPECT_EQ(GetSetting("DO3", "SYS", "POSID"), QStringLiteral("01"));
    // The store has to lie inside the test's own folder, or the saves above would land in the
    // user's real settings.
    EXPECT_TRUE(storePath().startsWith(env.dir()));
    DeleteSetting("DO3", "KP", "KPortFORM");
    EXPECT_EQ(GetSetting("DO3", "KP", "KPortFORM"), QString());
}
