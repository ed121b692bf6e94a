#pragma once
// The Windows printer-status and job-status bits the status texts are keyed
// by, and the one table that derives them from what the print server tells
// (printer state and state reasons, job state).

#include "platform/spool/spooltypes.h"

#include <QtGlobal>

namespace kp {

// Printer-status bits (PRINTER_STATUS_...).
namespace prn {
inline constexpr quint32 PAUSED = 0x1;
inline constexpr quint32 ERROR = 0x2;
inline constexpr quint32 PENDING_DELETION = 0x4;
inline constexpr quint32 PAPER_JAM = 0x8;
inline constexpr quint32 PAPER_OUT = 0x10;
inline constexpr quint32 MANUAL_FEED = 0x20;
inline constexpr quint32 PAPER_PROBLEM = 0x40;
inline constexpr quint32 OFFLINE = 0x80;
inline constexpr quint32 IO_ACTIVE = 0x100;
inline constexpr quint32 BUSY = 0x200;
inline constexpr quint32 PRINTING = 0x400;
inline constexpr quint32 OUTPUT_BIN_FULL = 0x800;
inline constexpr quint32 NOT_AVAILABLE = 0x1000;
inline constexpr quint32 WAITING = 0x2000;
inline constexpr quint32 PROCESSING = 0x4000;
inline constexpr quint32 INITIALIZING = 0x8000;
inline constexpr quint32 WARMING_UP = 0x10000;
inline constexpr quint32 TONER_LOW = 0x20000;
inline constexpr quint32 NO_TONER = 0x40000;
inline constexpr quint32 PAGE_PUNT = 0x80000;
inline constexpr quint32 USER_INTERVENTION = 0x100000;
inline constexpr quint32 OUT_OF_MEMORY = 0x200000;
inline constexpr quint32 DOOR_OPEN = 0x400000;
}  // namespace prn

// Job-status bits (JOB_STATUS_...).
namespace jobst {
inline constexpr quint32 PAUSED = 0x1;
inline constexpr quint32 ERROR = 0x2;
inline constexpr quint32 SPOOLING = 0x8;
inline constexpr quint32 PRINTING = 0x10;
inline constexpr quint32 OFFLINE = 0x20;
inline constexpr quint32 PAPEROUT = 0x40;
inline constexpr quint32 USER_INTERVENTION = 0x400;
}  // namespace jobst

// The printer's status bits:
//   stopped with reason "paused"               PAUSED
//   media-empty, media-needed                  PAPER_OUT
//   media-jam                                  PAPER_JAM
//   door-open, cover-open                      DOOR_OPEN
//   toner-empty, marker-supply-empty           NO_TONER
//   toner-low, marker-supply-low               TONER_LOW
//   offline-report, shutdown                   OFFLINE
//   connecting-to-device                       NOT_AVAILABLE
//   output-area-full                           OUTPUT_BIN_FULL
//   any other reason ending in "-error"        ERROR
//   state processing                           PRINTING
// A reason matches with or without its "-error", "-warning" or "-report"
// suffix.
quint32 printerStatusBits(const spool::PrinterInfo& printer);

// A job's status bits: held PAUSED, processing PRINTING, stopped ERROR,
// otherwise none.
quint32 jobStatusBits(spool::JobState state);

}  // namespace kp
