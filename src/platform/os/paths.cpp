/*
 * Rewrites paths and names purely as text; nothing here checks the file system.
 */
#include "platform/os/paths.h"

#include <QRegularExpression>

namespace kp::os {

QString driveRoot() {
    const QString r = qEnvironmentVariable("KITCHENPRINT_DRIVE_C");
    return r.isEmpty() ? QStringLiteral("/") : r;
}

QString mapWindowsPath(const QString& path) {
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    QString p = path;
    p.replace(u'\\', u'/');
    if (drive.match(path).hasMatch()) {
        QString root = driveRoot();
        // Avoids a doubled slash, as p.mid(2) keeps its own: "C:\a" under "/srv/" gives "/srv" +
        // "/a", and under "/" gives "/a".
        if (root.endsWith(u'/')) root.chop(1);
        return root + p.mid(2);
    }
    return p;
}

QString joinPath(const QString& a, const QString& b) {
    QString left = a;
    left.replace(u'\\', u'/');
    QString right = b;
    right.replace(u'\\', u'/');
    // An empty part adds no separator, so a relative path does not turn absolute.
    if (left.isEmpty()) return right;
    if (right.isEmpty()) return left;
    if (left.endsWith(u'/')) left.chop(1);
    if (right.startsWith(u'/')) right.remove(0, 1);
    return left + u'/' + right;
}

QString safeFileName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u == u':' || u < 0x20 || u == 0x7F) out += u'_';
        else out += c;
    }
    // Runs after the separators are replaced: "../a" is ".._a" by now and ends as "__a". A single
    // dot inside a name stays.
    out.replace(QStringLiteral(".."), QStringLiteral("_"));
    if (out.isEmpty() || out == QStringLiteral(".")) return QStringLiteral("_");
    return out;
}

}  // namespace kp::os
