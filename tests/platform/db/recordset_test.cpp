// The snapshot recordset: movement, end markers, fields by name and the
// one text form of each value type.

#include "platform/core/error.h"
#include "platform/db/adoerrors.h"
#include "platform/db/recordset.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace kp::db {
namespace {

// Each row serves a case: the second has a null Qty, the third a KPort that is empty but not null
// and a Qty with a fraction. Qty is declared Numeric while its values are a mix of int and double.
Recordset threeRows() {
    RecordsetData d;
    d.columns = {{QStringLiteral("KPort"), adType::VarWChar}, {QStringLiteral("Qty"), adType::Numeric}};
    d.rows = {{QStringLiteral("P1"), 1}, {QStringLiteral("P2"), QVariant()}, {QStringLiteral(""), 2.5}};
    return Recordset(std::move(d));
}

// Turns a raised Error into its number so that a test can compare it. A call that raises nothing
// gives 0, and an exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Recordset, MovesThroughRowsAndMarksBothEnds) {
    Recordset rs = threeRows();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    // The column is declared as KPort, so this also shows that lookup by name ignores case.
    EXPECT_EQ(rs.field(QStringLiteral("kport")).text(), QStringLiteral("P1"));
    rs.moveLast();
    EXPECT_EQ(rs.field(0).text(), QStringLiteral(""));
    // From the last row one step reaches the end marker without an error; only a step beyond it,
    // or reading a field while on it, raises.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), ado::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.field(0); }), ado::BofOrEof);
    // The end marker is not final: moveFirst returns to row 1, from where one step back reaches
    // the marker before it.
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), ado::BofOrEof);
}

TEST(Recordset, AbsolutePositionAndRowsFromCurrent) {
    Recordset rs = threeRows();
    // Positions count from 1, so 2 is the P2 row, and with three rows both 0 and 4 are out of
    // range.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(rs.field(0).text(), QStringLiteral("P2"));
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(4); }), ado::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(0); }), ado::BofOrEof);

    // The copy starts at P2, so the two refused positions above did not move the recordset.
    Recordset part = rs.rowsFromCurrent(5);  // two rows are left
    EXPECT_EQ(part.recordCount(), 2);
    EXPECT_EQ(part.field(QStringLiteral("kport")).text(), QStringLiteral("P2"));
    EXPECT_EQ(rs.absolutePosition(), 2);  // the source stays where it was
    rs.moveLast();
    rs.moveNext();
    // On the end marker there is no row to number, so asking for the position raises instead of
    // giving 4.
    EXPECT_EQ(errorOf([&] { rs.absolutePosition(); }), ado::BofOrEof);
    rs.moveFirst();
    EXPECT_EQ(rs.rowsFromCurrent(1).recordCount(), 1);
}

TEST(Recordset, NullIsNotEmptyText) {
    Recordset rs = threeRows();
    rs.moveNext();
    EXPECT_TRUE(rs.field(QStringLiteral("Qty")).isNull());
    // QString treats a null and an empty string as equal, so text() cannot tell the two apart;
    // isNull() must be asked.
    EXPECT_EQ(rs.field(QStringLiteral("Qty")).text(), QString());
    rs.moveNext();
    EXPECT_FALSE(rs.field(QStringLiteral("KPort")).isNull());
    EXPECT_EQ(rs.field(QStringLiteral("Qty")).text(), QStringLiteral("2.5"));
}

TEST(Recordset, MissingColumnAndClosedRecordsetAreErrors) {
    Recordset rs = threeRows();
    EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("NoSuch")); }), ado::ItemNotFound);
    // Indexes count from 0, so with two columns 2 is the first one past the end.
    EXPECT_EQ(errorOf([&] { rs.field(2); }), ado::ItemNotFound);
    rs.close();
    EXPECT_EQ(errorOf([&] { rs.eof(); }), ado::ObjectClosed);
    // A recordset that was never given data answers like one that was closed.
    EXPECT_EQ(errorOf([] { Recordset().recordCount(); }), ado::ObjectClosed);
}

TEST(Recordset, EmptyResultIsBothEofAndBof) {
    RecordsetData d;
    d.columns = {{QStringLiteral("a"), adType::Integer}};
    // Columns without rows are still an open result: counts and markers answer, and the field
    // count stays 1.
    Recordset rs(std::move(d));
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.fieldCount(), 1);
}

TEST(FieldText, OneFormPerType) {
    const QDateTime dt(QDate(2024, 1, 2), QTime(3, 4, 5));
    const struct {
        int type;
        QVariant value;
        const char* text;
    } cases[] = {
        {adType::DBDate, QDate(2024, 1, 2), "2024/01/02"},
        {adType::DBTimeStamp, dt, "2024/01/02 03:04:05"},
        {adType::DBTimeStamp, QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "2024/01/02 00:00:00"},
        {adType::DBDate, dt, "2024/01/02"},
        {adType::DBTime, QTime(6, 7, 8), "06:07:08"},
        {adType::Double, 2.0, "2"},
        {adType::Numeric, 1.5, "1.5"},
        {adType::Double, 0.1, "0.1"},
        {adType::Integer, 42, "42"},
        {adType::BigInt, qint64(-7), "-7"},
        {adType::VarWChar, QStringLiteral("紅燒"), "紅燒"},
        {adType::VarWChar, QVariant(), ""},
    };
    // The column type picks the form, not the value: dt under DBDate loses its time, while
    // midnight under DBTimeStamp keeps 00:00:00.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fieldText(c.type, c.value), QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace kp::db
