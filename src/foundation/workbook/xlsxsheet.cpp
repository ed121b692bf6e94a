/*
 * Adds rows to an existing worksheet by splicing its XML, so that the bytes around the splice stay
 * as they were. readSheetLayout scans the sheet once and notes where the rows go, where the
 * dimension stands and which styles the columns have. writeSheetWithRows then copies the old bytes
 * up to those places and puts the widened dimension and the new rows between them. The noted
 * positions are offsets into the scanned bytes, so both calls need the same XML.
 */
#include "foundation/workbook/xlsxsheet.h"

#include "foundation/workbook/workbookcelltext.h"
#include "foundation/workbook/xlsxcellref.h"
#include "foundation/workbook/xlsxerror.h"
#include "foundation/workbook/xlsxnamespaces.h"
#include "foundation/workbook/xlsxpackage.h"

#include <QIODevice>

#include <algorithm>

namespace kp::xlsx {
namespace {

// Empty text and numbers too large for an int fail toInt, so they raise as well.
int positiveNumber(const QString& text, const QString& part) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1) throw UnreadableWorkbook(QStringLiteral("The worksheet %1 holds the number \"%2\" where a row or column goes").arg(part, text));
    return n;
}

void put(QIODevice& out, const QByteArray& bytes) { writeToEntry(out, bytes); }

// Quotes stay as they are: the result goes between tags, not into an attribute value.
void appendEscaped(QString& xml, const QString& text) {
    for (QChar c : text) {
        if (c == u'&')
            xml += QLatin1StringView("&amp;");
        else if (c == u'<')
            xml += QLatin1StringView("&lt;");
        else if (c == u'>')
            xml += QLatin1StringView("&gt;");
        else
            xml += c;
    }
}

// Writes the rows, a batch at a time.
class RowWriter {
public:
    // Works out once per column what its cells share, the letters and the style attribute. The
    // element names take the prefix of the sheet's own sheetData, so that the new rows fall in the
    // same namespace. `out` and `rows` are kept by reference and must outlive the writer.
    RowWriter(QIODevice& out, const SheetLayout& layout, const NewRows& rows) : out_(out), rows_(rows) {
        const QString p = layout.prefix.isEmpty() ? QString() : layout.prefix + u':';
        row_ = p + QStringLiteral("row");
        cell_ = p + QStringLiteral("c");
        is_ = p + QStringLiteral("is");
        t_ = p + QStringLiteral("t");
        for (int c = 1; c <= rows.columns; ++c) {
            QString attr;
            // The loop runs on after a match, so the last matching range wins where ranges
            // overlap. An empty style or "0" sets nothing.
            for (const ColumnStyle& s : layout.columnStyles)
                if (c >= s.first && c <= s.last && !s.style.isEmpty() && s.style != u"0") attr = QStringLiteral(" s=\"%1\"").arg(s.style);
            letters_ << columnLetters(c);
            styles_ << attr;
        }
    }

    void write() {
        QString xml;
        for (int r = 0; r < rows_.count; ++r) {
            const QString number = QString::number(rows_.firstRow + r);
            xml += u'<' + row_ + QStringLiteral(" r=\"") + number + QStringLiteral("\">");
            for (int c = 0; c < rows_.columns; ++c) appendCell(xml, number, r, c);
            xml += QStringLiteral("</") + row_ + u'>';
            // A batch ends with the row that takes it past 1,048,576 characters, so memory does
            // not grow with the whole report.
            if (xml.size() > 1 << 20) {
                put(out_, xml.toUtf8());
                xml.clear();
            }
        }
        put(out_, xml.toUtf8());
    }

private:
    // Piece by piece into the batch: a cell is written a million times in a
    // large report.
    void appendCell(QString& xml, const QString& number, int r, int c) {
        // Two escapes, in this order: first what a workbook cell needs, then XML markup. A
        // carriage return followed by "<" becomes "_x000D_<" here and "_x000D_&lt;" in
        // appendEscaped.
        const WorkbookCellText text = workbookCellText(rows_.cellText(r, c));
        if (text.cut) logCutCell(rows_.sheetName, rows_.firstRow + r, c + 1);
        // An empty text writes no cell, though its row element stays. The test must come before
        // front() and back(), which need at least one character.
        if (text.text.isEmpty()) return;
        // Without xml:space="preserve" a reader may drop white space at the text's ends.
        const bool blankEdge = text.text.front().isSpace() || text.text.back().isSpace();
        xml += u'<';
        xml += cell_;
        xml += QLatin1StringView(" r=\"");
        xml += letters_[c];
        xml += number;
        xml += u'"';
        xml += styles_[c];
        xml += QLatin1StringView(" t=\"inlineStr\"><");
        xml += is_;
        xml += QLatin1StringView("><");
        xml += t_;
        xml += blankEdge ? QLatin1StringView(" xml:space=\"preserve\">") : QLatin1StringView(">");
        appendEscaped(xml, text.text);
        xml += QLatin1StringView("</");
        xml += t_;
        xml += QLatin1StringView("></");
        xml += is_;
        xml += QLatin1StringView("></");
        xml += cell_;
        xml += u'>';
    }

    QIODevice& out_;
    const NewRows& rows_;
    QString row_, cell_, is_, t_;
    QStringList letters_, styles_;
};

}  // namespace

// Depth 1 is the root, 2 its children such as sheetData, and 3 their children such as row or
// mergeCell.
SheetLayout readSheetLayout(const QByteArray& xml, const QString& part) {
    XmlScan scan(xml, part);
    SheetLayout layout;
    bool inSheetData = false;
    bool found = false;
    int previousRow = 0;
    while (scan.next()) {
        const auto& r = scan.reader();
        if (scan.depth() == 1 && r.isStartElement() && !scan.isStart(kMainNs, u"worksheet"))
            throw UnreadableWorkbook(QStringLiteral("The part %1 is not a worksheet").arg(part));
        // A dimension counts only ahead of sheetData: the writer copies forward and would
        // otherwise meet the two places in the wrong order.
        if (scan.depth() == 2 && !found && scan.isStart(kMainNs, u"dimension")) {
            layout.dimensionSpan = scan.attributeValue(u"ref");
            layout.dimensionRef = scan.attribute(u"ref");
        } else if (scan.depth() == 3 && scan.isStart(kMainNs, u"col") && r.attributes().hasAttribute(QLatin1StringView("style"))) {
            layout.columnStyles.push_back({positiveNumber(scan.attribute(u"min"), part), positiveNumber(scan.attribute(u"max"), part), scan.attribute(u"style")});
        } else if (scan.depth() == 2 && scan.isStart(kMainNs, u"sheetData")) {
            layout.prefix = r.prefix().toString();
            found = true;
            inSheetData = !scan.isEmptyElement();
            if (!inSheetData) {
                layout.emptySheetData = true;
                // An element such as <sheetData/> has no inside, so the whole tag is the span to
                // replace, and the writer puts an opening and a closing tag in its place.
                layout.rowsGoHere = {scan.tagBegin(), scan.tokenEnd()};
            }
        } else if (inSheetData && scan.depth() == 3 && scan.isStart(kMainNs, u"row")) {
            const QString number = scan.attribute(u"r");
            // A row without a number follows the one before it: after row 5 it is row 6.
            previousRow = number.isEmpty() ? previousRow + 1 : positiveNumber(number, part);
            layout.lastRow = std::max(layout.lastRow, previousRow);
        } else if (inSheetData && scan.depth() == 2 && scan.isEnd(kMainNs, u"sheetData")) {
            inSheetData = false;
            const qsizetype at = scan.tagBegin();
            // A span of no width just before the closing tag: the new rows go in after the old
            // ones and replace nothing.
            layout.rowsGoHere = {at, at};
        } else if (scan.depth() == 3 && scan.isStart(kMainNs, u"mergeCell")) {
            // A reference that does not parse is passed over, unlike a bad row number, which
            // raises.
            if (const auto range = parseRange(scan.attribute(u"ref"))) layout.lastMergedRow = std::max(layout.lastMergedRow, range->lastRow);
        } else if (scan.depth() == 3 && scan.isStart(kMainNs, u"tablePart")) {
            // Looked up by namespace, because a file may bind another prefix than "r" to it.
            layout.tablePartIds << r.attributes().value(kRelationshipsNs, QLatin1StringView("id")).toString();
        }
    }
    if (!found) throw UnreadableWorkbook(QStringLiteral("The worksheet %1 has no sheetData").arg(part));
    return layout;
}

// rows.firstRow is taken as given; it has to lie past layout.lastRow for the row numbers to keep
// rising.
void writeSheetWithRows(QIODevice& out, const QByteArray& xml, const SheetLayout& layout, const NewRows& rows) {
    qsizetype pos = 0;
    if (layout.dimensionSpan && rows.count > 0 && rows.columns > 0) {
        // Three rows of four columns from row 5 are A5:D7; united with an old A1:F4 they give
        // A1:F7.
        const CellRange added{rows.firstRow, 1, rows.firstRow + rows.count - 1, rows.columns};
        // An old reference that does not parse counts as A1, the default CellRange.
        const CellRange old = parseRange(layout.dimensionRef).value_or(CellRange{});
        put(out, xml.left(layout.dimensionSpan->begin));
        put(out, rangeRef(united(old, added)).toLatin1());
        pos = layout.dimensionSpan->end;
    }
    const QString sheetData = layout.prefix.isEmpty() ? QStringLiteral("sheetData") : layout.prefix + QStringLiteral(":sheetData");
    // With the dimension left alone `pos` is still 0, so this copies the sheet from its start.
    put(out, xml.mid(pos, layout.rowsGoHere.begin - pos));
    if (layout.emptySheetData) put(out, ('<' + sheetData + '>').toUtf8());
    RowWriter(out, layout, rows).write();
    if (layout.emptySheetData) put(out, ("</" + sheetData + '>').toUtf8());
    put(out, xml.mid(layout.rowsGoHere.end));
}

}  // namespace kp::xlsx
