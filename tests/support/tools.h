#pragma once
// Running an outside tool (pdfinfo, pdftotext, ...) from a test.

#include <QString>
#include <QStringList>

namespace kp::test {

// Runs the tool to its end and returns its standard output; a tool that
// fails or does not end within 30 seconds fails the test and gives "".
QString runTool(const QString& program, const QStringList& args);

}  // namespace kp::test
