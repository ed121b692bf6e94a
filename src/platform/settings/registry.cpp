/*
 * Keeps the settings as escaped lines under section headers in one text file. Each call loads the
 * whole file, and SaveSetting and DeleteSetting then write all entries back through store. Nothing
 * is held in memory between calls, so a change made to the file outside is seen by the next call.
 * Entries are matched by foldedId, which ignores letter case, while the file keeps the spelling
 * first stored.
 */
#include "platform/settings/registry.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <map>
#include <vector>

namespace kp::settings {
namespace {

// One stored entry; the section header is "app\section".
struct Entry {
    QString group;  // "app\section" as first written
    QString key;    // as first written
    QString value;
};

QString foldedId(const QString& group, const QString& key) {
    // The control character keeps the parts apart: without it "ab" + "c" and "a" + "bc" would be
    // the same id.
    return group.toCaseFolded() + QChar(u'\x1F') + key.toCaseFolded();
}

// Values may hold anything; escape what would break the line format.
QString escape(const QString& v) {
    QString out;
    for (QChar c : v) {
        // The backslash is doubled so that a real backslash before an "n", as in "C:\new", does
        // not come back as a line break.
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}

QString unescape(const QString& v) {
    QString out;
    // One pass from left to right, so the second half of a doubled backslash is never taken as the
    // start of a new mark. An unknown mark gives its character, and a lone backslash at the end
    // stays.
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::vector<Entry> load() {
    std::vector<Entry> entries;
    QFile f(storePath());
    // A file that cannot be opened reads as no entries, which is how the first SaveSetting starts.
    if (!f.open(QIODevice::ReadOnly)) return entries;
    QString group;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without a key or before the first header are skipped; store writes entries only,
        // so they are gone after the next write.
        if (eq <= 0 || group.isEmpty()) continue;
        entries.push_back({group, unescape(line.left(eq)), unescape(line.mid(eq + 1))});
    }
    return entries;
}

void store(const std::vector<Entry>& entries) {
    const QString path = storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Group entries by section for a readable file; order of first appearance.
    std::vector<QString> groups;
    // The pointers lead into `entries`, which must not change until the text is built.
    std::map<QString, std::vector<const Entry*>> byGroup;
    for (const Entry& e : entries) {
        // Headers that differ only in case become one section, under the spelling of its first
        // entry.
        const QString g = e.group.toCaseFolded();
        if (!byGroup.count(g)) groups.push_back(g);
        byGroup[g].push_back(&e);
    }
    QByteArray out;
    for (const QString& g : groups) {
        const auto& list = byGroup[g];
        out += '[' + list.front()->group.toUtf8() + "]\n";
        for (const Entry* e : list) out += escape(e->key).toUtf8() + '=' + escape(e->value).toUtf8() + '\n';
        out += '\n';
    }
    // QSaveFile writes a temporary file and replaces the old one at commit, so a failure before
    // that leaves the old settings in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw Error(err::PathFileAccess, QStringLiteral("Cannot write settings file %1").arg(path));
}

QString groupOf(const QString& app, const QString& section) { return app + u'\\' + section; }

}  // namespace

QString storePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty variable is treated like an unset one.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kitchenprint/registry.ini");
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const QString id = foldedId(groupOf(app, section), key);
    for (const Entry& e : load())
        if (foldedId(e.group, e.key) == id) return e.value;
    return defaultValue;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    auto entries = load();
    const QString id = foldedId(groupOf(app, section), key);
    for (Entry& e : entries) {
        if (foldedId(e.group, e.key) == id) {
            // Only the value changes; section and key keep their stored spelling.
            e.value = value;
            store(entries);
            return;
        }
    }
    entries.push_back({groupOf(app, section), key, value});
    store(entries);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    auto entries = load();
    const QString id = foldedId(groupOf(app, section), key);
    // Removes duplicates of the key as well. The file is rewritten even when nothing matched, so
    // this can throw like SaveSetting.
    std::erase_if(entries, [&](const Entry& e) { return foldedId(e.group, e.key) == id; });
    store(entries);
}

}  // namespace kp::settings
