/*
 * Reads the whole file at once and scans it line by line, remembering only whether the current
 * line lies in the wanted section, and returns at the first matching key. Names are compared as
 * bytes; only the value found is decoded.
 */
#include "platform/ini/profile.h"

#include "platform/text/cp950.h"
#include "platform/text/rawsafe.h"

#include <QFile>

namespace kp::ini {
namespace {

constexpr qsizetype kMaxValueBytes = 255;

// '\r' counts as a blank because lines are split at '\n' alone, so a CRLF file leaves one at each
// line's end.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

QByteArray trimmed(QByteArray b) {
    qsizetype start = 0;
    qsizetype end = b.size();
    while (start < end && isSpace(b[start])) ++start;
    while (end > start && isSpace(b[end - 1])) --end;
    return b.mid(start, end - start);
}

}  // namespace

QString readProfileString(const QString& path, const QString& section, const QString& key) {
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = f.readAll();
        // Names are compared in the file's own encoding, case-folded.
        const QByteArray wantSection = text::toAnsi(section).trimmed().toLower();
        const QByteArray wantKey = text::toAnsi(key).trimmed().toLower();
        bool inSection = false;
        for (QByteArray line : data.split('\n')) {
            line = trimmed(line);
            if (line.isEmpty()) continue;
            if (line.startsWith('[')) {
                const qsizetype close = line.indexOf(']');
                // A header without "]" still opens a section, named by the rest of its line.
                const QByteArray name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
                // Set afresh at each header, so a section that appears twice is searched in both
                // places.
                inSection = trimmed(name).toLower() == wantSection;
                continue;
            }
            if (!inSection || line.startsWith(';')) continue;
            const qsizetype eq = line.indexOf('=');
            // -1 means no "=", 0 an empty key name; neither can match.
            if (eq <= 0) continue;
            if (trimmed(line.left(eq)).toLower() != wantKey) continue;
            QByteArray value = trimmed(line.mid(eq + 1));
            // The size test keeps a lone quote from serving as both ends. Blanks inside the quotes
            // survive, since trimming came first.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            if (value.size() > kMaxValueBytes) {
                // The 255-byte buffer may end inside a double-byte character;
                // cut the text, not the bytes, so the result decodes cleanly.
                return text::leftBytes(text::fromAnsi(value), kMaxValueBytes);
            }
            return text::fromAnsi(value);
        }
    } catch (...) {
    }
    return {};
}

}  // namespace kp::ini
