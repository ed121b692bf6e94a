#pragma once
// The set-up the order ticket and the 58 mm ticket share: the printer
// checks, the order round read into the renderer's job (header, merged tables,
// take-out, area, rows, department), its number and title, and the start of
// the ticket's document. Each ticket names its own error records, number
// series and title words.

#include "render/ticket/portslipseries.h"
#include "render/ticket/rowquery.h"
#include "render/ticket/ticketrows.h"
#include "render/ticket/tickettitle.h"

#include <QString>
#include <optional>
#include <vector>

namespace kp::db {
class Recordset;
}

namespace kp::render {

class TicketRenderer;
class OrderRoundReader;

struct RoundSetUpForm {
    QString procName;  // the error records' procedure name
    NumberSeries (*series)(const QString& port, const QString& opDateYMD) = nullptr;
    TitleWords words;
};

class RoundSetUp {
public:
    enum class Outcome { Print, Done, Refused };

    RoundSetUp(TicketRenderer& renderer, RoundSetUpForm form, RoundKeys keys, QString printer, bool preview);

    // Clears the order note, sets the preview switch and refuses an empty or
    // unknown printer with its text-log line, or without one while the print
    // server does not answer. False when refused.
    bool checkPrinter();
    // Selects the printer, sets the buzzer flag, reads the round and numbers
    // it. Done (number 0) for a skipped take-out order or an empty round;
    // Refused without a header or when the rows cannot be read.
    Outcome readRound();
    // Titles the spool job and starts the ticket's document; false (nothing
    // started) when the printer could not be selected or the start failed.
    bool startDocument();

private:
    Outcome readItems(OrderRoundReader& reader);
    // False when the number could not be drawn because the database went
    // away.
    bool numberAndTitle();

    TicketRenderer& w_;
    RoundSetUpForm form_;
    RoundKeys keys_;
    QString printer_;
    bool preview_;
};

// The round's rows in the order of `sortQuery` (read again into `items`), or
// as `items` holds them without one; nullopt, recorded under `procName`,
// when they cannot be read. With a sort query, `listOrder` receives the rows
// as `items` held them first, in list order.
std::optional<std::vector<ItemRow>> sortedRows(db::Recordset& items, const std::optional<BoundQuery>& sortQuery,
                                               const QString& procName,
                                               std::optional<std::vector<ItemRow>>* listOrder = nullptr);

}  // namespace kp::render
