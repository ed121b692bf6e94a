#pragma once
// Lines the platform layers leave for the operator's text log (a document
// wider than its paper, say). The foundation points the sink at its text
// log; until then such lines go nowhere.

#include <QString>
#include <functional>

namespace kp {

void setTextLogSink(std::function<void(const QString& line)> sink);
void toTextLog(const QString& line);

}  // namespace kp
