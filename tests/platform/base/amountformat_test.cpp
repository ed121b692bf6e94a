/*
 * Checks formatAmount with two tables. One pairs a format and an amount with the exact text
 * expected; the other holds formats that cannot be read, under which 1234.5 has to print as it
 * does under "#,##0".
 */
#include "platform/text/amountformat.h"

#include <gtest/gtest.h>

using kp::text::formatAmount;

TEST(AmountFormat, FormatsLikeTheShopsFormats) {
    struct Case {
        const char16_t* format;
        double amount;
        const char16_t* expected;
    };
    // Rounding follows the decimal as written: 2.675 gives 2.68 although its nearest double lies
    // just below it, and 999.995 carries into a new thousands group. The minus sign goes before a
    // literal prefix, as in -NT$1,500.
    const Case cases[] = {
        {u"#,##0", 1234.5, u"1,235"},
        {u"#,##0", -1, u"-1"},
        {u"#,##0", 0, u"0"},
        {u"#,##0", 1234567, u"1,234,567"},
        {u"#,##0", -0.4, u"0"},  // rounds to 0: no sign
        {u"#,##0.00", 2.675, u"2.68"},
        {u"#,##0.00", -1234.5, u"-1,234.50"},
        {u"#,##0.00", 999.995, u"1,000.00"},
        {u"0.00", 0.5, u"0.50"},
        {u"#.##", 0.5, u".5"},
        {u"0.0#", 1.25, u"1.25"},
        {u"0.0#", 1, u"1.0"},
        {u"#", 0, u""},
        {u"0000", 7, u"0007"},
        {u"NT$#,##0", -1500, u"-NT$1,500"},
        {u"#,##0元", 30, u"30元"},
        {u"\"$ \"0", 5, u"$ 5"},
        {u"\\#0", 5, u"#5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAmount(c.amount, c.format), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.format).toStdString() << " " << c.amount;
}

TEST(AmountFormat, AnUnreadableFormatPrintsAsTheDefault) {
    for (const char16_t* f : {u"", u"元", u"0.0.0", u"0a0", u"#,##0;(#,##0)", u"\"0", u"0.0,0", u","})
        EXPECT_EQ(formatAmount(1234.5, f), QStringLiteral("1,235")) << QString::fromUtf16(f).toStdString();
}
