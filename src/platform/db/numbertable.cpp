/*
 * Draws the next number of a series from table xxNO and turns a number into its printed text. A
 * draw reads, writes and commits within one Transaction; the text function touches no database.
 */
#include "platform/db/numbertable.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/text/numbers.h"

namespace kp::db {

qint64 drawFromNumberTable(Connection& c, const QString& code, const QString& by, const QDateTime& now) {
    Connection::Transaction tx(c);
    const Recordset rs =
        c.query(QStringLiteral("Select NoNext From xxNO Where NoCode = ? And NoBy = ?"), {code, by});
    qint64 drawn = 1;
    if (rs.eof()) {
        c.execute(QStringLiteral("Insert Into xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate) Values (?, ?, 2, ?, ?)"),
                  {code, by, now, now});
    } else {
        drawn = text::wholeNumber(rs.field(0).value().toDouble());
        const qint64 changed =
            c.execute(QStringLiteral("Update xxNO Set UpdDate = ?, NoNext = ? Where NoCode = ? And NoBy = ?"),
                      {now, drawn + 1, code, by});
        // Without a changed row the draw was not stored; throwing skips the commit, so no number
        // is returned.
        if (changed < 1) throw Error(err::ProviderFailure, QStringLiteral("The number series row was not updated."));
    }
    tx.commit();
    return drawn;
}

QString numberText(const QString& qualifier, qint64 number) {
    const double n = static_cast<double>(number);
    // With qualifier "A", 999 gives "A-999" and 1000 gives "A1000": the dash gives way to the
    // fourth digit.
    return number > 999 ? qualifier + text::zeroPad(n, 4) : qualifier + u'-' + text::zeroPad(n, 3);
}

}  // namespace kp::db
