/*
 * Ties a GridModel to a Qt table view and converts between grid rows and view rows on the way.
 * Cell texts and the row and column counts live in the model, while the current cell, widths,
 * scrolling and fonts belong to the view. Typed text goes from the editor through FlexGridDelegate
 * to validateEdit, and on to the model only if `cancel` is left false. Moves of the current cell
 * come back as AfterRowColChange in grid rows.
 */
#include "platform/ui/flexgrid.h"

#include "platform/core/error.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kp::ui {

// Runs the grid's validation before an edited text reaches the cell.
class FlexGridDelegate final : public QStyledItemDelegate {
public:
    // The grid is also the Qt parent and deletes the delegate, so grid_ stays valid. The class
    // sits outside the unnamed namespace because FlexGrid names it as a friend.
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The user property is the editor's main value, such as the text of a line edit. A refused
        // text leaves the cell as it was.
        const QString text = editor->metaObject()->userProperty().read(editor).toString();
        if (grid_->validateEdit(index, text)) QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    FlexGrid* grid_;
};

namespace {

int gridRowOf(const GridModel& m, const QModelIndex& i) { return i.isValid() ? m.toGridRow(i.row()) : -1; }

bool cellMatches(const QString& cell, const QString& item, bool caseSensitive, bool fullMatch) {
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // As a prefix "12" finds "1234", and an empty item finds any cell; a full match needs equal
    // texts.
    return fullMatch ? cell.compare(item, cs) == 0 : cell.startsWith(item, cs);
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setResizeContentsPrecision(-1);  // AutoSize reads every row
    fitRowHeight();

    connect(model_, &GridModel::fixedChanged, this,
            [this] { horizontalHeader()->setVisible(model_->headingRows() > 0); });
    // setModel created this selection model, so the connection must come after it. An invalid
    // index has column -1 in Qt, and gridRowOf gives row -1 to match.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                emit AfterRowColChange(gridRowOf(*model_, before), before.column(), gridRowOf(*model_, now),
                                       now.column());
            });
}

void FlexGrid::setFormatString(const QString& format) {
    const QStringList parts = format.split(u'|');
    if (Rows() == 0) setRows(1);
    setCols(static_cast<int>(parts.size()));
    for (int c = 0; c < Cols(); ++c) {
        QString caption = parts[c];
        Qt::Alignment align = Qt::AlignLeft;
        // ">Price" gives right alignment and the caption "Price"; an unmarked or empty part is
        // left-aligned. Only one mark is removed, so "<<A" shows "<A".
        if (!caption.isEmpty() && QStringLiteral("<^>").contains(caption[0])) {
            align = caption[0] == u'^' ? Qt::AlignHCenter : caption[0] == u'>' ? Qt::AlignRight : Qt::AlignLeft;
            caption.remove(0, 1);
        }
        setColAlignment(c, align);
        setTextMatrix(0, c, caption);
    }
}

void FlexGrid::AddItem(const QString& item) {
    const QChar sep = clipSeparators_.isEmpty() ? QChar(u'\t') : clipSeparators_[0];
    model_->appendRow(item.split(sep));
}

int FlexGrid::FindRow(const QString& item, int startRow, int col, bool caseSensitive, bool fullMatch) const {
    // A bad column finds nothing here instead of raising an error.
    if (col < 0 || col >= Cols()) return -1;
    for (int r = startRow < 0 ? FixedRows() : startRow; r < Rows(); ++r)
        if (cellMatches(model_->text(r, col), item, caseSensitive, fullMatch)) return r;
    return -1;
}

int FlexGrid::Row() const { return gridRowOf(*model_, currentIndex()); }

void FlexGrid::setRow(int row) {
    model_->checkRow(row);
    const int viewRow = model_->toViewRow(row);
    // The heading row is no view row, so choosing it clears the current cell.
    if (viewRow < 0) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_->index(viewRow, std::max(0, Col())));
}

int FlexGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void FlexGrid::setCol(int col) {
    model_->checkCol(col);
    // Without a current cell the first view row is used; with no view rows nothing changes.
    const int viewRow = currentIndex().isValid() ? currentIndex().row() : 0;
    if (viewRow < model_->rowCount()) setCurrentIndex(model_->index(viewRow, col));
}

int FlexGrid::TopRow() const {
    // rowAt needs a finished layout, so pending layout work is done first.
    const_cast<FlexGrid*>(this)->executeDelayedItemsLayout();
    const int viewRow = rowAt(0);
    return viewRow < 0 ? FixedRows() : model_->toGridRow(viewRow);
}

void FlexGrid::setTopRow(int row) {
    model_->checkRow(row);
    const int viewRow = model_->toViewRow(row);
    if (viewRow < 0) return;
    executeDelayedItemsLayout();
    // Scrolling is per item, so the bar's value is a view row. The layout above brings its range
    // up to date, since the bar clamps a value beyond it.
    verticalScrollBar()->setValue(viewRow);
}

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

bool FlexGrid::ColHidden(int col) const {
    model_->checkCol(col);
    return isColumnHidden(col);
}

void FlexGrid::setColHidden(int col, bool hidden) {
    model_->checkCol(col);
    setColumnHidden(col, hidden);
}

int FlexGrid::ColWidth(int col) const {
    model_->checkCol(col);
    return toTwipsX(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    model_->checkCol(col);
    setColumnWidth(col, twips < 0 ? horizontalHeader()->defaultSectionSize() : toPixelsX(twips));
}

void FlexGrid::AutoSize(int col1, int col2) {
    if (col2 < 0) col2 = col1;
    // Each column is checked as it comes, so a bad col2 raises after the earlier ones were fitted.
    for (int c = col1; c <= col2; ++c) {
        model_->checkCol(c);
        if (!isColumnHidden(c)) resizeColumnToContents(c);
    }
}

double FlexGrid::FontSize() const { return font().pointSizeF(); }

void FlexGrid::setFontSize(double points) {
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    fitRowHeight();
}

void FlexGrid::setBackColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void FlexGrid::setEditable(int setting) {
    editable_ = setting;
    // The model's flag lets a cell be edited at all; the triggers decide which input opens the
    // editor.
    model_->setEditable(setting != flexEDNone);
    EditTriggers triggers = NoEditTriggers;
    if (setting != flexEDNone) triggers = AnyKeyPressed | EditKeyPressed;
    if (setting == flexEDKbdMouse) triggers |= DoubleClicked | SelectedClicked;
    setEditTriggers(triggers);
}

void FlexGrid::SaveGrid(const QString& path, GridFileFormat format) const {
    writeGridFile(path, model_->allRows(), format);
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    // Listeners run before the table acts on the key, so they still see the old current cell.
    emit KeyDown(e->key(), e->modifiers());
    QTableView::keyPressEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit Click();
}

bool FlexGrid::validateEdit(const QModelIndex& index, const QString& text) {
    // Starts as false, so with no listener the edit passes.
    bool cancel = false;
    emit ValidateEdit(model_->toGridRow(index.row()), index.column(), text, cancel);
    return !cancel;
}

void FlexGrid::fitRowHeight() {
    const int h = fontMetrics().height() + 4;
    // The minimum is only ever lowered, so that it cannot hold up the row height of a small font.
    verticalHeader()->setMinimumSectionSize(std::min(h, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(h);
}

}  // namespace kp::ui
