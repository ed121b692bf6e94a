#pragma once
// A read-only snapshot of a query's rows, as the classic client-side static
// recordset offered it: all rows are fetched and the statement is released
// before the caller sees the first row.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace kp::db {

// ADO data type classes, as callers compare them.
namespace adType {
inline constexpr int Empty = 0;
inline constexpr int SmallInt = 2;
inline constexpr int Integer = 3;
inline constexpr int Single = 4;
inline constexpr int Double = 5;
inline constexpr int Boolean = 11;
inline constexpr int BigInt = 20;
inline constexpr int Numeric = 131;
inline constexpr int DBDate = 133;
inline constexpr int DBTime = 134;
inline constexpr int DBTimeStamp = 135;
inline constexpr int VarWChar = 202;
inline constexpr int LongVarBinary = 205;
}  // namespace adType

struct Column {
    QString name;
    int type = adType::VarWChar;
};

struct RecordsetData {
    std::vector<Column> columns;
    std::vector<std::vector<QVariant>> rows;  // a null value is an invalid QVariant
};

// One column of the row that was current when the field was taken.
class Field {
public:
    QString name() const;
    int type() const;
    // The value; NULL is an invalid QVariant. Dates, date-times and times are
    // QDate, QDateTime and QTime on every database kind.
    QVariant value() const;
    // The one text form: date "YYYY/MM/DD", date-time "YYYY/MM/DD HH:MM:SS",
    // time "HH:MM:SS", numbers in shortest decimal, NULL "".
    QString text() const;
    bool isNull() const;

private:
    friend class Recordset;
    Field(std::shared_ptr<const RecordsetData> data, int row, int column)
        : data_(std::move(data)), row_(row), column_(column) {}
    std::shared_ptr<const RecordsetData> data_;
    int row_;
    int column_;
};

class Recordset {
public:
    // A closed recordset: every read raises an error.
    Recordset() = default;
    explicit Recordset(RecordsetData data);

    bool isOpen() const { return data_ != nullptr; }
    void close();

    // Positioned on the first row when there is one; EOF and BOF both true
    // when there is none.
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    // Moving past the end sets EOF (before the start: BOF); moving on from
    // there raises an error, as the classic recordset did.
    void moveNext();
    void movePrevious();

    int recordCount() const;
    int fieldCount() const;
    // Whether both read the same rows (a copy does; a requery does not).
    bool sharesRowsWith(const Recordset& other) const { return data_ && data_ == other.data_; }

    // The current row's place, 1 for the first, as ADO's AbsolutePosition;
    // setting it moves there. Raises at BOF or EOF, and for a place outside
    // 1 to RecordCount.
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    // A recordset of the same columns holding the current row and the
    // `count` - 1 rows after it (fewer at the end), positioned on its first.
    // Raises at BOF or EOF.
    Recordset rowsFromCurrent(int count) const;

    // The field at the current row. By index, or by name ignoring case; a
    // name the query did not return raises an error, and so does reading a
    // value at BOF or EOF.
    Field field(int index) const;
    Field field(const QString& name) const;
    QString fieldName(int index) const;
    int fieldType(int index) const;

private:
    const RecordsetData& data() const;
    int currentRow() const;
    int checkedIndex(int index) const;
    std::shared_ptr<const RecordsetData> data_;
    int pos_ = 0;
};

// The text form of a value of the given type class (see Field::text()).
QString fieldText(int type, const QVariant& value);

}  // namespace kp::db
