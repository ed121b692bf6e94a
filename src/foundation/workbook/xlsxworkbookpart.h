#pragma once
// The workbook part (xl/workbook.xml): its sheets by name, and the switch
// that makes the spreadsheet program compute every formula when it opens
// the workbook.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kp::xlsx {

// The relationship id of the sheet named `name`, compared without regard
// to case; nullopt when there is none, or when the part is not a workbook
// in the transitional names. Raises UnreadableWorkbook for damaged XML.
std::optional<QString> sheetRelationshipId(const QByteArray& workbookXml, const QString& part, const QString& name);

// The same bytes with fullCalcOnLoad="1" on <calcPr>, the element added
// in its place when there is none.
QByteArray withFullCalcOnLoad(const QByteArray& workbookXml, const QString& part);

}  // namespace kp::xlsx
