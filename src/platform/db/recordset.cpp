/*
 * Keeps a query's rows in memory and lets a cursor walk over them. The rows sit in one shared,
 * constant RecordsetData, so copies of a Recordset and the Fields taken from it read the same
 * data, while each Recordset has its own position. A Recordset reaches its rows and columns
 * through data(), which throws once it is closed; taking a Field also goes through currentRow(),
 * which throws at EOF or BOF.
 */
#include "platform/db/recordset.h"

#include "platform/core/error.h"
#include "platform/db/adoerrors.h"
#include "platform/text/cp950.h"
#include "platform/text/dates.h"
#include "platform/text/numbers.h"

#include <algorithm>

namespace kp::db {
namespace {

[[noreturn]] void bofOrEof() {
    throw Error(ado::BofOrEof,
                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                               "Requested operation requires a current record."));
}

QString numberText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return text::shortestDecimal(v.toDouble());
    default: return v.toString();
    }
}

}  // namespace

QString fieldText(int type, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return text::ymdSlash(value.toDate());
    case QMetaType::QTime: return text::hms(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // When a date-only or time-only column holds a full date-time, the column's type class
        // decides which half is shown.
        if (type == adType::DBDate) return text::ymdSlash(dt.date());
        if (type == adType::DBTime) return text::hms(dt.time());
        return text::ymdHmsSlash(dt);
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return text::fromAnsi(value.toByteArray());
    default: return numberText(value);
    }
}

QString Field::name() const { return data_->columns[column_].name; }

int Field::type() const { return data_->columns[column_].type; }

// No bounds check here: Recordset::field checked row and column before building the Field, and the
// shared rows are constant.
QVariant Field::value() const { return data_->rows[row_][column_]; }

QString Field::text() const { return fieldText(type(), value()); }

bool Field::isNull() const { return !value().isValid(); }

Recordset::Recordset(RecordsetData data) : data_(std::make_shared<const RecordsetData>(std::move(data))) {}

void Recordset::close() {
    // Drops only this recordset's hold; copies and Fields taken earlier keep the rows alive.
    data_.reset();
    pos_ = 0;
}

const RecordsetData& Recordset::data() const {
    if (!data_) throw Error(ado::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return *data_;
}

// The row count is tested first, so an empty result is at EOF and BOF together whatever pos_
// holds.
bool Recordset::eof() const { return data().rows.empty() || pos_ >= recordCount(); }

bool Recordset::bof() const { return data().rows.empty() || pos_ < 0; }

void Recordset::moveFirst() {
    // Called only for its exception on a closed recordset; moving to the first row of an empty one
    // is no error.
    data();
    pos_ = 0;
}

void Recordset::moveLast() { pos_ = recordCount() - 1; }

void Recordset::moveNext() {
    if (eof()) bofOrEof();
    // From the last of 3 rows pos_ goes from 2 to 3, which is EOF; only the next call throws.
    ++pos_;
}

void Recordset::movePrevious() {
    if (bof()) bofOrEof();
    --pos_;
}

int Recordset::recordCount() const { return static_cast<int>(data().rows.size()); }

int Recordset::fieldCount() const { return static_cast<int>(data().columns.size()); }

int Recordset::absolutePosition() const { return currentRow() + 1; }

void Recordset::setAbsolutePosition(int position) {
    if (position < 1 || position > recordCount()) bofOrEof();
    pos_ = position - 1;
}

Recordset Recordset::rowsFromCurrent(int count) const {
    const RecordsetData& all = data();
    const int first = currentRow();
    // With 10 rows, pos_ 7 and count 5, last is min(10, 12) = 10, so rows 7 to 9 are copied. A
    // count below 1 is taken as 1.
    const int last = std::min(recordCount(), first + std::max(count, 1));
    RecordsetData part;
    part.columns = all.columns;
    part.rows.assign(all.rows.begin() + first, all.rows.begin() + last);
    return Recordset(std::move(part));
}

int Recordset::currentRow() const {
    if (eof() || bof()) bofOrEof();
    return pos_;
}

int Recordset::checkedIndex(int index) const {
    if (index < 0 || index >= fieldCount())
        throw Error(ado::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                      "requested name or ordinal."));
    return index;
}

Field Recordset::field(int index) const { return Field(data_, currentRow(), checkedIndex(index)); }

Field Recordset::field(const QString& name) const {
    const auto& cols = data().columns;
    // The first match wins when column names repeat. The row is checked only after a match, so an
    // unknown name raises ItemNotFound even at EOF.
    for (int i = 0; i < static_cast<int>(cols.size()); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return Field(data_, currentRow(), i);
    throw Error(ado::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                  "requested name or ordinal: ") + name);
}

// Needs an open recordset but no current row, so column names can be read from an empty result.
QString Recordset::fieldName(int index) const { return data().columns[checkedIndex(index)].name; }

int Recordset::fieldType(int index) const { return data().columns[checkedIndex(index)].type; }

}  // namespace kp::db
