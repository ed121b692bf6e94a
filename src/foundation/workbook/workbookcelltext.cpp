#include "foundation/workbook/workbookcelltext.h"

#include "foundation/textlog.h"
#include "foundation/workbook/xlsxcellref.h"

namespace kp {
namespace {

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// "_xHHHH" starting at `i`, whatever follows it: the character after the
// four digits may itself be escaped ("_x0001_"), and its underscore would
// then close the sequence for a reader.
bool startsEscape(QStringView text, qsizetype i) {
    if (i + 6 > text.size() || text[i + 1] != u'x') return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isHexDigit(text[k])) return false;
    return true;
}

bool isControl(QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; }

// Half of a surrogate pair without its other half among the first `end`
// characters.
bool isLoneSurrogate(QStringView text, qsizetype i, qsizetype end) {
    if (text[i].isHighSurrogate()) return i + 1 >= end || !text[i + 1].isLowSurrogate();
    if (text[i].isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

// A character XML cannot hold: a control character other than TAB and LF,
// U+FFFE, U+FFFF, or half a surrogate pair.
bool cannotHold(QStringView text, qsizetype i, qsizetype end) {
    const QChar c = text[i];
    return isControl(c) || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || isLoneSurrogate(text, i, end);
}

void appendEscaped(QString& out, char16_t c) {
    out += QStringLiteral("_x") + QString::number(c, 16).toUpper().rightJustified(4, u'0') + u'_';
}

}  // namespace

WorkbookCellText workbookCellText(const QString& text) {
    WorkbookCellText cell;
    qsizetype end = text.size();
    if (end > kMaxCellCharacters) {
        end = kMaxCellCharacters;
        if (text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) --end;
        cell.cut = true;
    }
    const auto plain = [&](qsizetype i) { return text[i] != u'_' && !cannotHold(text, i, end); };
    qsizetype i = 0;
    while (i < end && plain(i)) ++i;
    if (i == text.size()) {
        cell.text = text;
        return cell;
    }
    cell.text = text.left(i);
    cell.text.reserve(end);
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'_' && startsEscape(text, i))
            appendEscaped(cell.text, u'_');
        else if (cannotHold(text, i, end))
            appendEscaped(cell.text, c.unicode());
        else
            cell.text += c;
    }
    return cell;
}

void logCutCell(const QString& sheet, int row, int column) {
    const QString cell = sheet + u'!' + xlsx::columnLetters(column) + QString::number(row);
    WriteLog(QStringLiteral("報表輸出: 儲存格 %1 (第 %2 列, 第 %3 欄) 的文字超過 %4 字, 已截斷")
                 .arg(cell, QString::number(row), QString::number(column), QString::number(kMaxCellCharacters)));
}

}  // namespace kp
