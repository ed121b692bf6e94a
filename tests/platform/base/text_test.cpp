/*
 * Checks the text helpers with fixed inputs and exact results: conversion to and from code page
 * 950 and cuts by byte count, the two number readers and the number writers, the date reader, the
 * filter for printer text and the masking of passwords. Many tests are tables whose failure
 * message names the input. The byte cuts build on the conversion rules tested before them: one "?"
 * for what cannot be mapped or is cut in half.
 */
#include "platform/text/cp950.h"
#include "platform/text/dates.h"
#include "platform/text/mask.h"
#include "platform/text/numbers.h"
#include "platform/text/rawsafe.h"

#include <gtest/gtest.h>

using namespace kp::text;

TEST(Cp950, EncodesWindowsMappings) {
    // The euro sign and 碁 are among the characters Windows adds to plain Big5, so a pure Big5
    // converter would fail on these two lines.
    EXPECT_EQ(toAnsi(u"€"), QByteArray("\xA3\xE1"));
    EXPECT_EQ(toAnsi(u"碁"), QByteArray("\xF9\xD6"));
    // The literal is split before the A because a hex escape takes as many hex digits as follow,
    // and A is one of them.
    EXPECT_EQ(toAnsi(u"中文A"), QByteArray("\xA4\xA4\xA4\xE5" "A"));
    EXPECT_EQ(fromAnsi(QByteArray("\xA4\xA4\xA4\xE5" "A")), QStringLiteral("中文A"));
}

TEST(Cp950, UnmappableBecomesOneQuestionMarkPerUtf16Unit) {
    EXPECT_EQ(toAnsi(u"a\u0E01b"), QByteArray("a?b"));        // Thai: not in the code page
    // The emoji lies outside the first 65536 code points and takes two UTF-16 units, hence two
    // question marks, and two bytes for byteLen.
    EXPECT_EQ(toAnsi(QString::fromUtf8("x😀y")), QByteArray("x??y"));  // surrogate pair: two units
    EXPECT_EQ(byteLen(QString::fromUtf8("😀")), 2);
}

TEST(Cp950, DecodesBrokenBytesAsQuestionMarks) {
    EXPECT_EQ(fromAnsi(QByteArray("ab\xA4")), QStringLiteral("ab?"));      // lone lead byte at the end
    // The line feed is no valid second byte, so the lead byte alone becomes "?" and the line feed
    // survives instead of being swallowed.
    EXPECT_EQ(fromAnsi(QByteArray("\xA4\x0A" "c")), QStringLiteral("?\nc"));  // lead byte, invalid trail
}

TEST(ByteCuts, LeftBytesEndsWithQuestionMarkInsideACharacter) {
    // Three bytes hold all of 中 and the first byte of 文, which shows as "?". The result still
    // encodes to three bytes.
    EXPECT_EQ(leftBytes(u"中文", 3), QStringLiteral("中?"));
    EXPECT_EQ(leftBytes(u"中文", 4), QStringLiteral("中文"));
    EXPECT_EQ(leftBytes(u"中文", 1), QStringLiteral("?"));
    EXPECT_EQ(leftBytes(u"ab", 0), QString());
}

TEST(Numbers, ValTakesTheLeadingNumber) {
    struct Case {
        const char16_t* text;
        // Reading stops at the first character that cannot continue the number, but blanks are
        // skipped even between digits, so " 1 2 3" is 123. An exponent mark without digits is
        // dropped: "1e" is 1.
        double value;
    } cases[] = {{u"12abc", 12}, {u"abc", 0}, {u"", 0}, {u" 1 2 3", 123}, {u"-4.5x", -4.5},
                 {u"1e3", 1000}, {u"1e", 1}, {u".5", 0.5}, {u"+7", 7}, {u"中1", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(Numbers, WholeTextReaderGivesZeroForNonNumbers) {
    struct Case {
        const char16_t* text;
        double value;
        // toNumber returns 0 both for a real zero and for text that is no number, so isNumeric has
        // to tell them apart. Unlike Val, both look at the whole text: "12abc" gives 0 here and 12
        // there.
        bool numeric;
    } cases[] = {{u"20", 20, true}, {u" 2.5 ", 2.5, true}, {u"abc", 0, false}, {u"12abc", 0, false},
                 {u"", 0, false}, {u"-3", -3, true}, {u"inf", 0, false}, {u"nan", 0, false}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(toNumber(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(isNumeric(c.text), c.numeric) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Numbers, ShortestDecimalAndZeroPad) {
    EXPECT_EQ(shortestDecimal(2), QStringLiteral("2"));
    EXPECT_EQ(shortestDecimal(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(shortestDecimal(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(shortestDecimal(-0.0), QStringLiteral("0"));
    EXPECT_EQ(shortestDecimal(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(zeroPad(7, 4), QStringLiteral("0007"));
    EXPECT_EQ(zeroPad(12345, 4), QStringLiteral("12345"));
    // The width counts digits alone; the sign comes on top of the four.
    EXPECT_EQ(zeroPad(-7, 4), QStringLiteral("-0007"));
    // beyond 64 bits: the number as shortestDecimal writes it
    EXPECT_EQ(zeroPad(1e38, 4), QStringLiteral("100000000000000000000000000000000000000"));
    // This is 2 to the power of 63, one more than a signed 64-bit integer holds. The shortest
    // digits that read back as the same double are 9223372036854776, and zeros fill the rest.
    EXPECT_EQ(zeroPad(9223372036854775808.0, 4), QStringLiteral("9223372036854776000"));
}

TEST(Dates, ReaderAcceptsOnlyYearMonthDay) {
    struct Case {
        const char16_t* text;
        // Refused are days and hours that do not exist, two-digit years, the year in last place
        // and digits without separators. A date without a time means midnight.
        bool isDate;
        QDateTime value;
    } cases[] = {
        {u"2024/03/07", true, QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {u"2024-03-07", true, QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {u"2024.3.7", true, QDateTime(QDate(2024, 3, 7), QTime(0, 0))},
        {u"2024/3/7 23:59", true, QDateTime(QDate(2024, 3, 7), QTime(23, 59))},
        {u"2024/03/07 09:04:05", true, QDateTime(QDate(2024, 3, 7), QTime(9, 4, 5))},
        {u"2024/02/30", false, {}},
        {u"24/03/07", false, {}},
        {u"07/03/2024", false, {}},
        {u"2024/03/07 25:00", false, {}},
        {u"20240307", false, {}},
        {u"abc", false, {}},
        {u"", false, {}},
    };
    for (const auto& c : cases) {
        const auto d = readDate(c.text);
        EXPECT_EQ(d.has_value(), c.isDate) << QString::fromUtf16(c.text).toStdString();
        // A row that disagrees on has_value() is already reported above; the value is read when a
        // date was both expected and found.
        if (d && c.isDate) {
            EXPECT_EQ(*d, c.value);
        }
    }
}

TEST(RawSafe, ControlCharactersCannotReachThePrinter) {
    EXPECT_EQ(rawSafe(u"a\tb\rc\nd"), QStringLiteral("a b c d"));
    // ESC, GS, DEL and NUL vanish without a blank, but the characters after them stay, so "@" and
    // "z" are still printed as plain text.
    EXPECT_EQ(rawSafe(QStringLiteral("x\x1B@y\x1Dz\x7F") + QChar(0)), QStringLiteral("x@yz"));
    EXPECT_EQ(rawSafe(u"宮保雞丁"), QStringLiteral("宮保雞丁"));
    // A CR LF pair is one blank (LF CR two); C1 goes, NBSP stays.
    EXPECT_EQ(rawSafe(u"少辣\r\n去冰\n\r加蛋"), QStringLiteral("少辣 去冰  加蛋"));
    EXPECT_EQ(rawSafe(u"a\u0080b\u0085c\u009Fd\u00A0e"), QStringLiteral("abcd\u00A0e"));
}

TEST(Mask, PasswordsAreMaskedInEveryForm) {
    // The key keeps its spelling and blanks, and the value is replaced together with its quotes or
    // braces. A semicolon inside them does not end the value: in 'a;b' a cut at the first one
    // would leave b' readable. Four asterisks stand for a value of any length.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Provider=SQLOLEDB;Password=secret;User ID=sa", "Provider=SQLOLEDB;Password=****;User ID=sa"},
        {"Server=h;pwd=abc", "Server=h;pwd=****"},
        {"PASSWORD = 'a;b';x=1", "PASSWORD = ****;x=1"},
        {"Pwd={p;w};Uid=u", "Pwd=****;Uid=u"},
        {"Password=\"q;r\"", "Password=****"},
        {"Database=pos.db", "Database=pos.db"},
        // a doubled closing character belongs to the value
        {"Pwd={a}}b;c};Uid=u", "Pwd=****;Uid=u"},
        {"Password=\"x\"\"y;z\";Uid=u", "Password=****;Uid=u"},
        {"Password='x''y;z'", "Password=****"},
        // any blank the connection trims, such as the full-width one of Chinese input
        {"Pwd\u3000=secret;Uid=u", "Pwd\u3000=****;Uid=u"},
        {"Pwd\u00A0=secret", "Pwd\u00A0=****"},
        // all of the value, up to the item's end
        {"Pwd={p}=u;Uid=u", "Pwd=****;Uid=u"},
    };
    for (const auto& c : cases) EXPECT_EQ(maskPasswords(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
