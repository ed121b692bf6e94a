/*
 * Checks the text helpers: SQL literals, 16-bit conversion, columns of fixed byte width, date
 * display, hex dumps and delays. Most tests run a table of inputs through a helper and compare
 * exact strings, because blanks and line ends matter in the results. The date test also depends on
 * the globals Calendar and DateSep, and the delay test reads the sleeps recorded by the TestEnv
 * clock.
 */
#include "foundation/globals.h"
#include "foundation/texthelpers.h"
#include "platform/core/error.h"
#include "platform/text/cp950.h"
#include "support/testenv.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kp;

TEST(SQLStr, QuotesDoubledBlanksTrimmed) {
    // Trimming comes before quoting: " ' " becomes a lone quote, is doubled to two, and ends as
    // four with the outer pair. Null values give an empty literal rather than NULL, and numbers
    // are quoted like text.
    struct Case {
        QVariant value;
        QString literal;
    } cases[] = {
        {QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {QStringLiteral("  宮保雞丁  "), QStringLiteral("'宮保雞丁'")},
        {QStringLiteral("\tx\t"), QStringLiteral("'\tx\t'")},  // only blanks are trimmed
        {QVariant(), QStringLiteral("''")},
        {QVariant(QMetaType::fromType<QString>()), QStringLiteral("''")},
        {12, QStringLiteral("'12'")},
        {1.5, QStringLiteral("'1.5'")},
        {QStringLiteral(" ' "), QStringLiteral("''''")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SQLStr(c.value), c.literal) << c.literal.toStdString();
        EXPECT_EQ(SQLStrV(c.value).toString(), c.literal);
    }
}

// Whole numbers of 16 bits; anything else is an error, never a wild value.
TEST(ToInt16, RoundsAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(toInt16(QVariant()), 0);
    // The half goes down to 2, not up to 3.
    EXPECT_EQ(toInt16(QStringLiteral("2.5")), 2);
    EXPECT_EQ(toInt16(-32768.0), -32768);
    // 32768 is one past the largest 16-bit value. NaN, the infinities and 1e300 have no defined
    // result in a plain C++ cast, so they must be caught before converting.
    for (const QVariant& v : {QVariant(32768.0), QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(-HUGE_VAL),
                              QVariant(1e300)}) {
        try {
            toInt16(v);
            // Reached only when the call returns instead of throwing.
            ADD_FAILURE() << v.toDouble();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::Overflow) << v.toDouble();
        }
    }
}

TEST(AlignB, FixedByteWidthColumns) {
    // Widths count code page bytes, where a Chinese character takes two. In 3 bytes 中 fits and 文
    // has one byte left, so the cut half becomes "?" and the column keeps its width. Both
    // alignments cut at the end of the text and differ only in where they pad.
    struct Case {
        QVariant text;
        int bytes;
        QString left;
        QString right;
    } cases[] = {
        {QStringLiteral("ABC"), 5, QStringLiteral("ABC  "), QStringLiteral("  ABC")},
        {QStringLiteral("中文"), 3, QStringLiteral("中?"), QStringLiteral("中?")},
        {QStringLiteral("中文"), 4, QStringLiteral("中文"), QStringLiteral("中文")},
        {QStringLiteral("中文"), 6, QStringLiteral("中文  "), QStringLiteral("  中文")},
        {QStringLiteral("ABC"), 0, QString(), QString()},
        {QVariant(), 4, QStringLiteral("    "), QStringLiteral("    ")},
        {QStringLiteral("ABC"), -1, QString(), QString()},
        {2, 3, QStringLiteral("2  "), QStringLiteral("  2")},
        {QStringLiteral("a中b"), 2, QStringLiteral("a?"), QStringLiteral("a?")},
    };
    for (const auto& c : cases) {
        const QString l = AlignLeftB(c.text, c.bytes);
        EXPECT_EQ(l, c.left) << c.text.toString().toStdString() << " " << c.bytes;
        EXPECT_EQ(AlignRightB(c.text, c.bytes), c.right) << c.text.toString().toStdString() << " " << c.bytes;
        // A negative width gives an empty string, whose size of 0 cannot equal it.
        if (c.bytes >= 0) {
            EXPECT_EQ(text::toAnsi(l).size(), c.bytes);
        }
    }
}

TEST(DBDateDisp, PatternsTable) {
    kp::test::TestEnv env;
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
    const QVariant d = QDateTime(QDate(2024, 3, 7), QTime(23, 59));
    // CC is the year less 1911, so 2024 gives 113 and 1915 gives 4, padded to "04". Without a
    // pattern Calendar decides, and a value that is no date gives an empty string.
    struct Case {
        QVariant date;
        std::optional<QString> fmt;
        QString shown;
    } cases[] = {
        {d, QStringLiteral("CCMMDD"), QStringLiteral("1130307")},
        {d, QStringLiteral("CC/MM/DD"), QStringLiteral("113/03/07")},
        {d, QStringLiteral("YYYY/MM/DD"), QStringLiteral("2024/03/07")},
        {d, QStringLiteral("YY/MM/DD"), QStringLiteral("24/03/07")},
        {d, QStringLiteral("YYYY/MM"), QStringLiteral("2024/03")},
        {d, QStringLiteral("YYMMDD"), QStringLiteral("240307")},
        {d, std::nullopt, QStringLiteral("2024/03/07")},
        {d, QStringLiteral("ccmmdd"), QStringLiteral("2024/03/07")},  // not a named pattern: Calendar
        {QStringLiteral("2024-03-07 23:59"), QStringLiteral("CCMMDD"), QStringLiteral("1130307")},
        {QDate(1915, 1, 2), QStringLiteral("CC/MM/DD"), QStringLiteral("04/01/02")},
        {QVariant(), std::nullopt, QString()},
        {QStringLiteral("abc"), std::nullopt, QString()},
        {QStringLiteral(""), std::nullopt, QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(DBDateDisp(c.date, c.fmt), c.shown) << c.fmt.value_or("-").toStdString();

    // DateSep replaces the slashes even when the caller names the pattern, while Calendar matters
    // only when no known pattern is given.
    DateSep = QStringLiteral("-");
    EXPECT_EQ(DBDateDisp(d, QStringLiteral("YYYY/MM/DD")), QStringLiteral("2024-03-07"));
    Calendar = QStringLiteral("CC/MM/DD");
    EXPECT_EQ(DBDateDisp(d), QStringLiteral("113-03-07"));
    // Both globals outlive this test, so the usual values are put back.
    Calendar = QStringLiteral("YYYY/MM/DD");
    DateSep = QStringLiteral("/");
}

TEST(HexDump, Utf16BytesPerLine) {
    // Each UTF-16 unit is dumped low byte first, so "A" is 41 00 and 中 (U+4E2D) is 2D 4E. A line
    // length of 0 puts one break in front and everything on a single line; otherwise breaks fall
    // only between lines, and each line starts with a dot.
    EXPECT_EQ(HexDump("AB", 0), QStringLiteral("\r\n.41 00 42 00 "));
    EXPECT_EQ(HexDump("AB", 2), QStringLiteral(".41 00 \r\n.42 00 "));
    EXPECT_EQ(HexDump("", 2), QString());
    EXPECT_EQ(HexDump("中", 4), QStringLiteral(".2D 4E "));
}

TEST(DelaySec, SleepsWholeMillisecondsWithoutEvents) {
    kp::test::TestEnv env;
    DelaySec(0.1f);
    DelaySec(0.5f);
    DelaySec(1);
    DelaySec(-1);
    // Four calls leave three entries, because a negative delay does not sleep at all.
    EXPECT_EQ(env.clock.sleeps, (std::vector<qint64>{100, 500, 1000}));
    EXPECT_EQ(env.clock.doEventsCalls, 0);
}
