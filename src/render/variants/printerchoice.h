#pragma once
// The printer checks a ticket variant makes before it reads anything: a
// printer name, a printer that is installed, and that printer really
// selected on the renderer's print control.

#include <QString>

namespace kp::render {

class TicketRenderer;

// False after the refusal's text-log line (none while the print server does
// not answer), or after recording under `procName` that the printer could
// not be selected: the control would still hold the previous job's printer,
// and this job must not print there.
bool selectVariantPrinter(TicketRenderer& renderer, const QString& printer, const QString& procName);

}  // namespace kp::render
