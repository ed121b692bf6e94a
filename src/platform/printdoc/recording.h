#pragma once
// The recording back end: a readable dump of every laid-out element, one per
// line, positions and sizes in twips. Tests assert on it.
//
//   title "<title>"
//   page <n> <width>x<height>
//   text <x>,<y> <w>x<h> "<font>" <size>[ bold] <black|red|none> "<text>"
//   line <x1>,<y1> <x2>,<y2>
//   buzzer <x>,<y>
//   table <x>,<y> "<format>" rows=<n>[ arg4="<fourth argument>"]
//   cell <row>.<column> <x>,<y> <w>x<h> <<|^|>> "<text>"
//     text ...          (the cell's lines, indented)
//   passthrough <n> bytes

#include "platform/printdoc/backend.h"

#include <QString>

namespace kp::printdoc {

QString dumpDocument(const Document& doc);
QString dumpElement(const Element& e);

class RecordingBackend final : public Backend {
public:
    QByteArray render(const Document& doc) const override { return dumpDocument(doc).toUtf8(); }
};

}  // namespace kp::printdoc
