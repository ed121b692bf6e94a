#include "platform/db/connstring.h"

namespace kp::db {
namespace {

// Index just past the quoted or braced value that starts at `i`.
qsizetype skipEnclosed(const QString& s, qsizetype i) {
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
    return s.size();
}

QString unwrap(const QString& v) {
    if (v.size() < 2) return v;
    const QChar first = v.front();
    const QChar last = v.back();
    if ((first == u'"' || first == u'\'') && last == first) {
        QString inner = v.mid(1, v.size() - 2);
        return inner.replace(QString(2, first), QString(first));
    }
    if (first == u'{' && last == u'}') return v.mid(1, v.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return v;
}

ConnItem makeItem(const QString& raw) {
    const qsizetype eq = raw.indexOf(u'=');
    if (eq < 0) return {raw.trimmed(), {}, raw};
    return {raw.left(eq).trimmed(), unwrap(raw.mid(eq + 1).trimmed()), raw};
}

bool keyIn(const QString& key, const QStringList& keys) {
    return keys.contains(key, Qt::CaseInsensitive);
}

}  // namespace

ConnString::ConnString(const QString& text) {
    qsizetype start = 0;
    qsizetype i = 0;
    bool inValue = false;
    auto flush = [&](qsizetype end) {
        const QString raw = text.mid(start, end - start);
        if (!raw.trimmed().isEmpty()) items_.push_back(makeItem(raw));
        start = end + 1;
        inValue = false;
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u';') {
            flush(i);
            ++i;
        } else if (c == u'=' && !inValue) {
            inValue = true;
            ++i;
            while (i < text.size() && text[i] == u' ') ++i;
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) i = skipEnclosed(text, i);
        } else {
            ++i;
        }
    }
    flush(text.size());
}

std::optional<QString> ConnString::value(const QStringList& keys) const {
    for (const auto& item : items_)
        if (keyIn(item.key, keys)) return item.value;
    return std::nullopt;
}

QString ConnString::valueOr(const QStringList& keys, const QString& fallback) const {
    return value(keys).value_or(fallback);
}

QString ConnString::textWithout(const QStringList& keys) const {
    QStringList kept;
    for (const auto& item : items_)
        if (!keyIn(item.key, keys)) kept << item.raw;
    return kept.join(u';');
}

QString bracedValue(const QString& value) {
    QString v = value;
    return u'{' + v.replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
}

}  // namespace kp::db
