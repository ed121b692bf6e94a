/*
 * Turns "key=value" text into a PrinterProfile and decides which text applies to a printer.
 * parseProfile loads the lines into a hash, then applies the keys in a fixed order, because kind,
 * dpi and dots set the defaults of width, height and cut. profileFor tries the spooler's text,
 * then the printer's section of the profiles file, then the caller's fallback. The file is read
 * again at each such lookup, so nothing is cached here.
 */
#include "platform/printdoc/profile.h"

#include "platform/os/paths.h"
#include "platform/os/program.h"
#include "platform/spool/spooler.h"

#include <QFile>
#include <QHash>
#include <cmath>

namespace kp::printdoc {
namespace {

// Paper defaults: A4. Label default: a 35 mm label.
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;
// In twips, 1440 to the inch: 35 / 25.4 * 1440 = 1984.25.
constexpr int kLabelHeight = 1984;

using Values = QHash<QString, QString>;

// Keys are lowered, values keep their case, and a repeated key keeps its last value. A "#" after a
// value belongs to the value: "dpi=300 # fine" fails to read as a number and leaves the default.
Values readValues(QStringView text) {
    Values v;
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        v.insert(line.left(eq).trimmed().toString().toLower(), line.mid(eq + 1).trimmed().toString());
    }
    return v;
}

// Leaves `out` alone unless the value is a positive number, so dpi can never become 0 before
// parseProfile divides by it.
void readInt(const Values& v, const char* key, int& out) {
    bool ok = false;
    const int n = v.value(QLatin1String(key)).toInt(&ok);
    if (ok && n > 0) out = n;
}

void readFlag(const Values& v, const char* key, bool& out) {
    const QString s = v.value(QLatin1String(key)).toUpper();
    if (s == u"Y" || s == u"YES" || s == u"1" || s == u"TRUE") out = true;
    if (s == u"N" || s == u"NO" || s == u"0" || s == u"FALSE") out = false;
}

QByteArray readHex(const QString& s, bool& ok) {
    QString digits = s;
    digits.remove(u' ');
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    // fromHex skips characters that are not hex, so only the way back shows bad input: "1B4" gives
    // 01 B4, which reads "01b4" and is refused. Empty text passes as no bytes.
    ok = bytes.toHex().compare(digits.toLatin1(), Qt::CaseInsensitive) == 0;
    return bytes;
}

// The body of section `[printer]` of an INI-style text; "" when missing.
QString sectionOf(const QString& text, const QString& printer) {
    QString body;
    bool inside = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The next header ends the body, so a second section of the same name is not read.
            if (inside) break;
            inside = line.mid(1, line.size() - 2) == printer;
            continue;
        }
        if (inside) body += line + u'\n';
    }
    return body;
}

}  // namespace

PrinterProfile parseProfile(QStringView text) {
    const Values v = readValues(text);
    PrinterProfile p;
    const QString kind = v.value(QStringLiteral("kind")).toLower();
    if (kind == u"label") p.kind = PageKind::Label;
    if (kind == u"paper") p.kind = PageKind::Paper;
    readInt(v, "dpi", p.dpi);
    readInt(v, "dots", p.dots);
    readInt(v, "vdpi", p.vdpi);
    readInt(v, "motion", p.motion);
    // Needs dpi and dots read first: 576 dots at 203 dpi give 576 * 1440 / 203 = 4085.9, so 4086
    // twips.
    p.width = p.kind == PageKind::Paper ? kA4Width : static_cast<int>(std::lround(p.dots * 1440.0 / p.dpi));
    p.height = p.kind == PageKind::Paper ? kA4Height : p.kind == PageKind::Label ? kLabelHeight : 0;
    readInt(v, "width", p.width);
    // A receipt ignores a written height: its 0 means as long as the content.
    if (!p.contentLength()) readInt(v, "height", p.height);
    readFlag(v, "red", p.red);
    // Labels come off the roll one by one: no cut unless the profile asks.
    if (p.kind == PageKind::Label) p.cut = false;
    readFlag(v, "cut", p.cut);
    const QString graphics = v.value(QStringLiteral("graphics")).toLower();
    if (graphics == u"bitimage") p.graphics = GraphicsFamily::BitImage;
    bool ok = false;
    const QByteArray buzzer = readHex(v.value(QStringLiteral("buzzer")), ok);
    if (ok) p.buzzer = buzzer;
    return p;
}

PrinterProfiles::PrinterProfiles(QString file) : file_(std::move(file)) {}

PrinterProfile labelProfile() { return parseProfile(u"kind=label"); }

PrinterProfile PrinterProfiles::profileFor(const QString& printer, const spool::Spooler& spooler,
                                           const PrinterProfile& unwritten) const {
    const QString own = spooler.profileText(printer);
    // Blank text counts as unwritten, but text of comments alone is a profile and yields the plain
    // defaults, not `unwritten`.
    if (!own.trimmed().isEmpty()) return parseProfile(own);
    QFile f(file_);
    // An empty name would otherwise match a "[]" header.
    if (printer.isEmpty() || !f.open(QIODevice::ReadOnly)) return unwritten;
    const QString section = sectionOf(QString::fromUtf8(f.readAll()), printer);
    return section.trimmed().isEmpty() ? unwritten : parseProfile(section);
}

QString defaultProfilesFile() { return os::joinPath(os::programFolder(), QStringLiteral("printer-profiles.ini")); }

}  // namespace kp::printdoc
