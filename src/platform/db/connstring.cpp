/*
 * Splits a connection string into items, each with a trimmed key, an unwrapped value and its raw
 * text. Lookups ignore case and use the value; textWithout() joins the raw pieces, so the items it
 * keeps retain their original quoting.
 */
#include "platform/db/connstring.h"

#include "platform/text/connitems.h"

namespace kp::db {
namespace {

QString unwrap(const QString& v) {
    if (v.size() < 2) return v;
    const QChar first = v.front();
    const QChar last = v.back();
    if ((first == u'"' || first == u'\'') && last == first) {
        QString inner = v.mid(1, v.size() - 2);
        // A doubled quote inside the quotes stands for one: 'it''s' becomes it's. Braces below
        // work alike, with }} read as }.
        return inner.replace(QString(2, first), QString(first));
    }
    if (first == u'{' && last == u'}') return v.mid(1, v.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return v;
}

ConnItem makeItem(const QString& s, const text::ConnItemSpan& span) {
    const QString raw = s.mid(span.begin, span.end - span.begin);
    // An item without an equals sign becomes a key with an empty value.
    if (span.equals < 0) return {raw.trimmed(), {}, raw};
    return {s.mid(span.begin, span.equals - span.begin).trimmed(),
            unwrap(s.mid(span.equals + 1, span.end - span.equals - 1).trimmed()), raw};
}

bool keyIn(const QString& key, const QStringList& keys) {
    return keys.contains(key, Qt::CaseInsensitive);
}

}  // namespace

ConnString::ConnString(const QString& s) {
    for (const auto& span : text::connItemSpans(s)) items_.push_back(makeItem(s, span));
}

std::optional<QString> ConnString::value(const QStringList& keys) const {
    // The first matching item in the string wins, whatever the order of the keys asked for.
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
    // Reverses unwrap(): a}b becomes {a}}b}, which reads back as a}b.
    return u'{' + v.replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
}

}  // namespace kp::db
