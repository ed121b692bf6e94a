/*
 * Turns the print server's printer state, state reasons and job state into Windows status bits.
 * For a printer, each reason loses its severity suffix, is looked up in a fixed table and has its
 * bit ORed in, so reasons may repeat or come in any order; the state itself then adds PRINTING.
 * Job states map directly, without the table.
 */
#include "foundation/printerstatusbits.h"

#include <QHash>

namespace kp {
namespace {

const QHash<QString, quint32>& reasonBits() {
    static const QHash<QString, quint32> table{
        {QStringLiteral("media-empty"), prn::PAPER_OUT},
        {QStringLiteral("media-needed"), prn::PAPER_OUT},
        {QStringLiteral("media-jam"), prn::PAPER_JAM},
        {QStringLiteral("door-open"), prn::DOOR_OPEN},
        {QStringLiteral("cover-open"), prn::DOOR_OPEN},
        {QStringLiteral("toner-empty"), prn::NO_TONER},
        {QStringLiteral("marker-supply-empty"), prn::NO_TONER},
        {QStringLiteral("toner-low"), prn::TONER_LOW},
        {QStringLiteral("marker-supply-low"), prn::TONER_LOW},
        {QStringLiteral("offline"), prn::OFFLINE},
        {QStringLiteral("shutdown"), prn::OFFLINE},
        {QStringLiteral("connecting-to-device"), prn::NOT_AVAILABLE},
        {QStringLiteral("output-area-full"), prn::OUTPUT_BIN_FULL},
    };
    return table;
}

// The reason without its severity suffix.
QString keywordOf(const QString& reason) {
    // At most one suffix is removed: "media-empty-warning" becomes "media-empty", and a reason
    // without a suffix comes back whole.
    for (const char* suffix : {"-error", "-warning", "-report"})
        if (reason.endsWith(QLatin1String(suffix))) return reason.chopped(static_cast<qsizetype>(qstrlen(suffix)));
    return reason;
}

}  // namespace

quint32 printerStatusBits(const spool::PrinterInfo& printer) {
    quint32 bits = 0;
    for (const QString& reason : printer.stateReasons) {
        const QString keyword = keywordOf(reason);
        // "paused" counts only in the Stopped state. Otherwise it adds no bit, and since this
        // branch has taken it, "paused-error" does not become ERROR either.
        if (keyword == u"paused") {
            if (printer.state == spool::PrinterState::Stopped) bits |= prn::PAUSED;
        } else if (const auto it = reasonBits().constFind(keyword); it != reasonBits().cend()) {
            bits |= *it;
        } else if (reason.endsWith(u"-error")) {
            // Tested on the full reason, because the keyword has already lost its suffix.
            bits |= prn::ERROR;
        }
    }
    if (printer.state == spool::PrinterState::Processing) bits |= prn::PRINTING;
    return bits;
}

quint32 jobStatusBits(spool::JobState state) {
    switch (state) {
    case spool::JobState::Held: return jobst::PAUSED;
    case spool::JobState::Processing: return jobst::PRINTING;
    case spool::JobState::Stopped: return jobst::ERROR;
    default: return 0;
    }
}

}  // namespace kp
