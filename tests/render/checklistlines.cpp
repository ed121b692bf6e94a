/*
 * Turns a recorded document dump into short strings that tests can compare, and supplies the steps
 * that lead up to it. A test adds rows with checkItem, prints through printLayout, passes the dump
 * to styledLines and that result to bodyOf. bodyOf depends on the exact "row " and "line" strings
 * that styledLines emits, so the two must change together.
 */
#include "checklistlines.h"

#include "foundation/globals.h"

#include <QRegularExpression>

namespace kp::test {

QStringList styledLines(const QString& dump) {
    static const QRegularExpression text(
        QStringLiteral("^text \\S+ \\S+ \"([^\"]*)\" (\\S+)( bold)? (\\w+) \"(.*)\"$"));
    static const QRegularExpression cell(QStringLiteral("^cell (\\d+)\\.(\\d+) \\S+ \\S+ \\S \"(.*)\"$"));
    static const QRegularExpression cellText(
        QStringLiteral("^  text \\S+ \\S+ \"([^\"]*)\" (\\S+)( bold)? (\\w+) \"(.*)\"$"));
    QStringList out;
    QString cells;
    QString look;
    bool inRow = false;
    // Emits the pending table row if one is open. Without one it just clears the buffers, so it
    // can run on each line that is not part of a cell.
    const auto flush = [&] {
        if (inRow) out << QStringLiteral("row ") + look + u' ' + cells;
        inRow = false;
        cells.clear();
        look.clear();
    };
    for (const QString& l : dump.split(u'\n')) {
        if (auto m = cell.match(l); m.hasMatch()) {
            // Column 0 opens a new row: cells 0.0 "A", 0.1 "1", 1.0 "B" give "A|1" and then "B".
            if (m.captured(2) == QStringLiteral("0")) flush();
            inRow = true;
            cells += (m.captured(2) == QStringLiteral("0") ? QString() : QStringLiteral("|")) + m.captured(3);
            continue;
        }
        if (auto m = cellText.match(l); m.hasMatch()) {
            if (look.isEmpty()) look = m.captured(4) + u' ' + m.captured(1) + u' ' + m.captured(2) + m.captured(3);
            continue;
        }
        flush();
        if (auto m = text.match(l); m.hasMatch())
            out << m.captured(4) + u' ' + m.captured(1) + u' ' + m.captured(2) + m.captured(3) + u' ' + m.captured(5);
        else if (l.startsWith(QStringLiteral("line")))
            out << QStringLiteral("line");
        else if (l.startsWith(QStringLiteral("buzzer")))
            out << QStringLiteral("buzzer");
    }
    // A row at the very end of the dump has no later line to close it.
    flush();
    return out;
}

void checkItem(TicketWorld& t, const QString& name, double qty, double amt, const QVariantMap& overrides) {
    QVariantMap v{{"RefKPType", "KHOT"}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) v[it.key()] = it.value();
    t.item(name, qty, amt, v);
}

void CheckListGlobals::reset() {
    CustApp.clear();
    HideCheckNo.clear();
    POSID = QStringLiteral("P01");
}

bool printLayout(TicketWorld& t, char layout, const QString& orderTime) {
    const QString printer = QStringLiteral("K1");
    switch (layout) {
    case 'W': return t.w->Print_KList_WK(t.orderPID, orderTime, printer);
    case 'E': return t.w->Print_KListENG(t.orderPID, orderTime, printer);
    case '2': return t.w->Print_KList2(t.orderPID, orderTime, printer, QStringLiteral("K"));
    default: return t.w->Print_KList(t.orderPID, orderTime, printer);
    }
}

QStringList bodyOf(const QStringList& styled) {
    // indexOf matches the pattern against the whole string, hence the trailing ".*".
    qsizetype first = styled.indexOf(QRegularExpression(QStringLiteral("^row .*品名.*")));
    if (first >= 0) {
        first += 2;  // the heading and its rule
    } else {
        // Without a rule indexOf gives -1, so first becomes 0 and the guard below returns an empty
        // list.
        first = styled.indexOf(QStringLiteral("line")) + 1;
    }
    const qsizetype closing = styled.lastIndexOf(QStringLiteral("line"));
    if (first <= 0 || closing < first) return {};
    // For header, line, two rows, line: first is 2, closing is 4, and entries 2 and 3 are
    // returned. Rules between groups stay in, because closing is the last one.
    return styled.mid(first, closing - first);
}

}  // namespace kp::test
