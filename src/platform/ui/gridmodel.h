#pragma once
// The cells of a flex grid in the classic grid's index space: row 0 is the
// first row whatever is fixed, Rows counts every row, fixed rows and columns
// included. The first fixed row is shown as the view's column headings (so it
// stays in sight while the rows scroll); every other row is a view row.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kp::ui {

class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Index space. Out-of-range rows and columns raise kp::Error.
    int rows() const { return static_cast<int>(rows_.size()); }
    void setRows(int n);
    int cols() const { return cols_; }
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Appends one row: cells beyond the column count are dropped, missing
    // cells stay empty.
    void appendRow(const QStringList& cells);
    const std::vector<QStringList>& allRows() const { return rows_; }

    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment a);
    int colDataType(int col) const;
    void setColDataType(int col, int type);
    QString colFormat(int col) const;
    void setColFormat(int col, const QString& format);

    bool editable() const { return editable_; }
    void setEditable(bool on);

    // Rows of the index space taken by the view's headings (0 or 1).
    int headingRows() const { return fixedRows_ > 0 ? 1 : 0; }
    int toViewRow(int row) const { return row - headingRows(); }
    int toGridRow(int viewRow) const { return viewRow + headingRows(); }
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    // Raise kp::Error for an index outside the grid.
    void checkRow(int row) const;
    void checkCol(int col) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Fixed rows or columns changed (the heading row may have come or gone).
    void fixedChanged();

private:
    struct Column {
        Qt::Alignment alignment = Qt::AlignLeft;
        int dataType = 0;
        QString format;
    };
    void restyle();

    std::vector<QStringList> rows_;
    std::vector<Column> columns_;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool editable_ = false;
};

}  // namespace kp::ui
