/*
 * Keeps the cells in one list of rows and shows them to Qt as a table whose first row, when any
 * row is fixed, is lifted out as the column headings. Changes of shape are announced in view rows,
 * one less than the grid row while there is a heading. Each row list and columns_ hold exactly
 * cols_ entries, and the fixed counts never exceed the totals; data() and headerData() index on
 * that basis. Edits from the view reach setText through setData.
 */
#include "platform/ui/gridmodel.h"

#include "platform/core/error.h"

#include <QGuiApplication>
#include <QPalette>

namespace kp::ui {
namespace {

[[noreturn]] void outOfRange(const QString& what) {
    throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range (%1)").arg(what));
}

void checkCount(int n, const char* what) {
    if (n < 0) throw Error(err::InvalidCall, QStringLiteral("Invalid %1 value").arg(QLatin1String(what)));
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), rows_(1), fixedRows_(1) {}

void GridModel::checkRow(int row) const {
    if (row < 0 || row >= rows()) outOfRange(QStringLiteral("row %1").arg(row));
}

void GridModel::checkCol(int col) const {
    if (col < 0 || col >= cols_) outOfRange(QStringLiteral("column %1").arg(col));
}

void GridModel::setRows(int n) {
    checkCount(n, "Rows");
    // Fixed rows shrink first, so h is settled before it is used. On a new grid setRows(0) turns
    // the heading into view row 0, then removes that row.
    if (n < fixedRows_) setFixedRows(n);
    const int old = rows();
    const int h = headingRows();
    if (n > old) {
        // Growing from 1 to 4 rows under a heading inserts view rows 0 to 2.
        beginInsertRows({}, old - h, n - 1 - h);
        rows_.resize(static_cast<size_t>(n), QStringList(cols_));
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, n - h, old - 1 - h);
        rows_.resize(static_cast<size_t>(n));
        endRemoveRows();
    }
}

void GridModel::setFixedRows(int n) {
    checkCount(n, "FixedRows");
    // setRows does not call back here, because n is then above the fixed count.
    if (n > rows()) setRows(n);
    const int oldH = headingRows();
    const int newH = n > 0 ? 1 : 0;
    // Row 0 moves between the headings and the first view row.
    if (oldH > newH) {
        // No text moves in rows_; the heading simply becomes the first view row.
        beginInsertRows({}, 0, 0);
        fixedRows_ = n;
        endInsertRows();
    } else if (oldH < newH) {
        beginRemoveRows({}, 0, 0);
        fixedRows_ = n;
        endRemoveRows();
    } else {
        // From 1 to 2 fixed rows there is still one heading; row 1 stays in the view and only
        // looks and behaves as fixed.
        fixedRows_ = n;
    }
    if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    restyle();
    emit fixedChanged();
}

void GridModel::setCols(int n) {
    checkCount(n, "Cols");
    if (n < fixedCols_) fixedCols_ = n;
    if (n > cols_) {
        beginInsertColumns({}, cols_, n - 1);
        // The row lists, columns_ and cols_ change together between the begin and end calls, so a
        // view never sees them differ. Columns cut off lose their texts and settings for good.
        for (QStringList& r : rows_) r.resize(n);
        columns_.resize(static_cast<size_t>(n));
        cols_ = n;
        endInsertColumns();
    } else if (n < cols_) {
        beginRemoveColumns({}, n, cols_ - 1);
        for (QStringList& r : rows_) r.resize(n);
        columns_.resize(static_cast<size_t>(n));
        cols_ = n;
        endRemoveColumns();
    }
}

void GridModel::setFixedCols(int n) {
    checkCount(n, "FixedCols");
    if (n > cols_) setCols(n);
    fixedCols_ = n;
    // Fixed columns stay ordinary view columns and differ in colours and flags, so no columns are
    // inserted or removed.
    restyle();
    emit fixedChanged();
}

// The reference points into rows_, so copy the text before the grid changes.
const QString& GridModel::text(int row, int col) const {
    checkRow(row);
    checkCol(col);
    return rows_[static_cast<size_t>(row)][col];
}

void GridModel::setText(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    rows_[static_cast<size_t>(row)][col] = text;
    // The heading has no view index, so its change is announced through the header.
    if (row < headingRows()) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(toViewRow(row), col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::appendRow(const QStringList& cells) {
    QStringList row(cols_);
    for (qsizetype c = 0; c < std::min<qsizetype>(cells.size(), cols_); ++c) row[c] = cells[c];
    // With 3 rows, one of them the heading, rowCount is 2, which is the new row's view position.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

Qt::Alignment GridModel::colAlignment(int col) const {
    checkCol(col);
    return columns_[static_cast<size_t>(col)].alignment;
}

void GridModel::setColAlignment(int col, Qt::Alignment a) {
    checkCol(col);
    columns_[static_cast<size_t>(col)].alignment = a;
    emit headerDataChanged(Qt::Horizontal, col, col);
    if (rowCount() > 0) emit dataChanged(index(0, col), index(rowCount() - 1, col), {Qt::TextAlignmentRole});
}

int GridModel::colDataType(int col) const {
    checkCol(col);
    return columns_[static_cast<size_t>(col)].dataType;
}

void GridModel::setColDataType(int col, int type) {
    checkCol(col);
    columns_[static_cast<size_t>(col)].dataType = type;
}

QString GridModel::colFormat(int col) const {
    checkCol(col);
    return columns_[static_cast<size_t>(col)].format;
}

void GridModel::setColFormat(int col, const QString& format) {
    checkCol(col);
    columns_[static_cast<size_t>(col)].format = format;
}

void GridModel::setEditable(bool on) { editable_ = on; }

void GridModel::restyle() {
    if (rowCount() > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows() - headingRows();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = toGridRow(index.row());
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return rows_[static_cast<size_t>(row)][col];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[static_cast<size_t>(col)].alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Taken from the application, so the grid's own background colour leaves fixed cells
        // alone.
        if (isFixed(row, col)) return QGuiApplication::palette().button();
        return {};
    case Qt::ForegroundRole:
        if (isFixed(row, col)) return QGuiApplication::palette().buttonText();
        return {};
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    setText(toGridRow(index.row()), index.column(), value.toString());
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || headingRows() == 0 || section < 0 || section >= cols_) return {};
    // A heading means at least one fixed row, so a front row exists.
    if (role == Qt::DisplayRole) return rows_.front()[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<size_t>(section)].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Fixed cells cannot be selected or edited even when the grid is editable.
    if (isFixed(toGridRow(index.row()), index.column())) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace kp::ui
