#pragma once
// A workbook that cannot serve as the report's template: not a workbook,
// unreadable or damaged, or without the sheet the report goes to.

#include "platform/core/error.h"

namespace kp::xlsx {

class UnreadableWorkbook : public Error {
public:
    explicit UnreadableWorkbook(const QString& why) : Error(err::PathFileAccess, why) {}
};

}  // namespace kp::xlsx
