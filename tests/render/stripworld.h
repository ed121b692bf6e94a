#pragma once
// Item strips on their own: the ticket renderer over a fresh POS database,
// a strip called on the round's rows positioned on one item, the recording
// back end.

#include "ticketworld.h"

#include "foundation/dbconnect.h"
#include "platform/printdoc/recording.h"

#include <QRegularExpression>

namespace kp::test {

class StripWorld : public TicketWorld {
public:
    explicit StripWorld(DbKind kind = DbKind::SQLite) : TicketWorld(kind) { header(); }

    // Calls the strip on the round's rows (ListNo order) positioned on row
    // `index`; afterwards `at` names the row the recordset is on.
    bool strip(int index, const QString& sno = QStringLiteral("0012"), int split = 0,
               const QString& sql = QStringLiteral("SELECT * FROM ORDERI ORDER BY ListNo")) {
        w->Load();
        w->vsp().setDevice(QStringLiteral("K1"));
        rs = requireCN().query(sql);
        for (int i = 0; i < index; ++i) rs.moveNext();
        const bool ok = w->PrintKPortShortSize(rs, sno, split, custTotal, kpName);
        at = rs.eof() || rs.bof() ? QString() : rs.field(QStringLiteral("ItemName")).text();
        return ok;
    }
    QString mark(const QString& name) {
        return value(QStringLiteral("SELECT KSMark FROM ORDERI WHERE ItemName = ?"), {name});
    }
    // The add-on rows the last strip reported as folded: their names in
    // order, and how many rows it folded.
    QString folded() {
        QStringList names;
        for (const qint64 rno : w->job().foldedRNos)
            names << value(QStringLiteral("SELECT ItemName FROM ORDERI WHERE RNo = ?"), {rno});
        return QString::number(w->job().foldedRows) + u' ' + names.join(u' ');
    }
    QStringList cells() const {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(QStringLiteral("cell "))) out << l.mid(5);
        return out;
    }
    // The last strip as "<font> <size>[ bold] <ink> <text>" for each text
    // run and, indented, for each table cell (its text whole, in the style
    // of its first line), "table <format>" for each table, and "buzzer".
    QStringList runs() const {
        static const QRegularExpression text(
            QStringLiteral("^(\\s*)text \\S+ \\S+ \"([^\"]*)\" (\\S+)( bold)? (\\w+) \"(.*)\"$"));
        static const QRegularExpression cell(QStringLiteral("^cell \\S+ \\S+ \\S+ \\S \"(.*)\"$"));
        static const QRegularExpression table(QStringLiteral("^table \\S+ \"([^\"]*)\""));
        QStringList out;
        QString cellText;  // the cell whose first line comes next
        bool inCell = false;
        for (const QString& l : dump().split(u'\n')) {
            if (auto m = text.match(l); m.hasMatch()) {
                const QString style = m.captured(2) + u' ' + m.captured(3) + m.captured(4) + u' ' + m.captured(5);
                if (m.captured(1).isEmpty()) out << style + u' ' + m.captured(6);
                else if (inCell) out << QStringLiteral("  ") + style + u' ' + cellText;
                inCell = false;
                continue;
            }
            inCell = false;
            if (auto c = cell.match(l); c.hasMatch()) {
                cellText = c.captured(1);
                inCell = true;
            } else if (auto t = table.match(l); t.hasMatch()) {
                out << QStringLiteral("table ") + t.captured(1);
            } else if (l.startsWith(QStringLiteral("buzzer"))) {
                out << QStringLiteral("buzzer");
            }
        }
        return out;
    }

    db::Recordset rs;
    QString at;  // the item name of the row the strip left the rows on
    QString custTotal = QStringLiteral("4");
    QString kpName = QStringLiteral("湯品");
};

}  // namespace kp::test
