/*
 * Finds the item boundaries of a connection string in a single pass, returning positions into the
 * text rather than copies, so a caller can keep everything between the items.
 */
#include "platform/text/connitems.h"

namespace kp::text {
namespace {

// Index just past the quoted or braced value that starts at `i`.
qsizetype skipEnclosed(QStringView s, qsizetype i) {
    const QChar open = s[i];
    const QChar close = open == u'{' ? QChar(u'}') : open;
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) continue;
        if (j + 1 < s.size() && s[j + 1] == close) {  // doubled: literal
            ++j;
            continue;
        }
        return j + 1;
    }
    // An unclosed value runs to the end of the text, taking any later ";" with it.
    return s.size();
}

}  // namespace

// For "a=1;b={x;y}" the spans are {0, 1, 3} and {4, 5, 11}.
std::vector<ConnItemSpan> connItemSpans(QStringView text) {
    std::vector<ConnItemSpan> items;
    ConnItemSpan item;
    auto flush = [&](qsizetype end) {
        item.end = end;
        if (!text.mid(item.begin, end - item.begin).trimmed().isEmpty()) items.push_back(item);
        item = ConnItemSpan{end + 1, -1, 0};
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u';') {
            flush(i);
            ++i;
        } else if (c == u'=' && item.equals < 0) {
            // Only the first "=" of an item may open an enclosed value; later ones, and quotes
            // inside a value, are ordinary characters.
            item.equals = i++;
            while (i < text.size() && text[i] == u' ') ++i;
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) i = skipEnclosed(text, i);
        } else {
            ++i;
        }
    }
    flush(text.size());
    return items;
}

const QStringList& passwordKeys() {
    static const QStringList keys{QStringLiteral("Password"), QStringLiteral("Pwd")};
    return keys;
}

}  // namespace kp::text
