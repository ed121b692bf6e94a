#pragma once
// The flex grid of the windows: a table view over a GridModel that keeps the
// classic grid's index space and its operations. Row 0 is the heading row:
// Rows counts it (Rows 1 is the heading alone), TextMatrix(0, c) is a heading,
// data rows start at FixedRows. Widths are in twips. The long-lived order
// queue uses the same class, so it has the same find, current row, top row
// and save operations.

#include "platform/ui/gridmodel.h"
#include "platform/ui/gridtext.h"

#include <QTableView>

namespace kp::ui {

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // Edit settings: read-only, editable by keyboard, by keyboard and mouse.
    enum EditSetting { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };

    explicit FlexGrid(QWidget* parent = nullptr);

    GridModel& grid() { return *model_; }
    const GridModel& grid() const { return *model_; }

    // Index space; an index outside it raises kp::Error.
    int Rows() const { return model_->rows(); }
    void setRows(int n) { model_->setRows(n); }
    int Cols() const { return model_->cols(); }
    void setCols(int n) { model_->setCols(n); }
    int FixedRows() const { return model_->fixedRows(); }
    void setFixedRows(int n) { model_->setFixedRows(n); }
    int FixedCols() const { return model_->fixedCols(); }
    void setFixedCols(int n) { model_->setFixedCols(n); }
    QString TextMatrix(int row, int col) const { return model_->text(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { model_->setText(row, col, text); }

    // Headings from "a|b|c": the column count becomes the number of parts and
    // row 0 their texts; a leading "<", "^" or ">" aligns the column left,
    // centred or right and is not shown.
    void setFormatString(const QString& format);

    // Appends one text as a new last row, split into cells at the first clip
    // separator (tab unless set); parts beyond the column count are dropped.
    void AddItem(const QString& item);
    // Appends one row of values straight into its cells (no splitting).
    void addRow(const QStringList& cells) { model_->appendRow(cells); }

    // Column separator then row separator; "" restores tab and CR.
    QString ClipSeparators() const { return clipSeparators_; }
    void setClipSeparators(const QString& s) { clipSeparators_ = s; }

    // First row at or after `startRow` (FixedRows when negative) whose cell in
    // `col` matches; -1 when none.
    int FindRow(const QString& item, int startRow = -1, int col = 0, bool caseSensitive = true,
                bool fullMatch = true) const;

    // Current cell; -1 when there is none (or only fixed rows).
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // First data row in sight; setting it scrolls that row to the top.
    int TopRow() const;
    void setTopRow(int row);

    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Fits the columns col1..col2 (col1 alone when col2 < 0) to the widest
    // text of every row, heading included. Hidden columns stay as they are.
    void AutoSize(int col1, int col2 = -1);
    int ColDataType(int col) const { return model_->colDataType(col); }
    void setColDataType(int col, int type) { model_->setColDataType(col, type); }
    QString ColFormat(int col) const { return model_->colFormat(col); }
    void setColFormat(int col, const QString& f) { model_->setColFormat(col, f); }
    Qt::Alignment ColAlignment(int col) const { return model_->colAlignment(col); }
    void setColAlignment(int col, Qt::Alignment a) { model_->setColAlignment(col, a); }

    double FontSize() const;
    void setFontSize(double points);
    void setBackColor(const QColor& color);

    int Editable() const { return editable_; }
    void setEditable(int setting);

    // The grid's free text slot (the queue keeps its high-water mark in it).
    QString Tag;

    // Every row and column, fixed ones included, replacing the file.
    void SaveGrid(const QString& path, GridFileFormat format) const;

signals:
    // A mouse click on a cell, after the current cell moved there.
    void Click();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // An edited cell is about to be stored; setting `cancel` refuses the text.
    void ValidateEdit(int row, int col, const QString& text, bool& cancel);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class FlexGridDelegate;
    bool validateEdit(const QModelIndex& index, const QString& text);
    void fitRowHeight();

    GridModel* model_;
    QString clipSeparators_;
    bool redraw_ = true;
    int editable_ = flexEDNone;
};

}  // namespace kp::ui
