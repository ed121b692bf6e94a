#pragma once
// The names of the Office Open XML parts this program reads: the
// spreadsheet's main namespace, the relationships namespace of r:id
// attributes, and the relationship types (the transitional ones; a
// workbook in the strict variant's names is not read).

#include <QString>

namespace kp::xlsx {

inline const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
inline const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString kPackageRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

inline const QString kOfficeDocumentType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
inline const QString kWorksheetType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet");
inline const QString kTableType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/table");

}  // namespace kp::xlsx
