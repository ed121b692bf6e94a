#pragma once
// Rows as text: the one-text rows callers hand to a grid, and the grid's
// tab- and comma-separated files.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kp::ui {

// A value made fit for one cell of a tab-separated row: tab, CR and LF
// become a blank, so the value can never shift the cells after it.
QString cellText(QString value);

// Values joined by tabs, each made fit by cellText.
QString tabRow(const QStringList& values);

enum class GridFileFormat { TabText, CommaText };

// The rows as file content in code page 950, each line ended by CR LF.
// Tab text: cells joined by tabs, each made fit by cellText. Comma text:
// cells joined by commas, a cell holding a comma, a quote, CR or LF enclosed
// in quotes with its quotes doubled.
QByteArray gridFileBytes(const std::vector<QStringList>& rows, GridFileFormat format);

// Writes the content, replacing a file of that name; raises kp::Error when
// the file cannot be written.
void writeGridFile(const QString& path, const std::vector<QStringList>& rows, GridFileFormat format);

}  // namespace kp::ui
