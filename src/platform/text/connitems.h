#pragma once
// Splitting a connection string into its "key=value" items. The connection
// layer reads its settings through this and the password mask finds the
// passwords through it, so a password is masked wherever a connection would
// read one.

#include <QStringList>
#include <QStringView>
#include <vector>

namespace kp::text {

struct ConnItemSpan {
    qsizetype begin = 0;    // first character of the item
    qsizetype equals = -1;  // its first "=", -1 when it has none
    qsizetype end = 0;      // its ";", or the end of the text
};

// Items are separated by ";". A value that starts (after spaces) with a quote
// ("…", '…') or a brace ({…}) keeps any ";" up to its closing character; a
// doubled closing character is part of the value. Blank items are left out.
std::vector<ConnItemSpan> connItemSpans(QStringView text);

// The keywords a connection takes a password under, letter case ignored.
const QStringList& passwordKeys();

}  // namespace kp::text
