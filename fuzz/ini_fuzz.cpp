// The INI reader: the input is the file. Every section and key the file
// names (the first few) is looked up, as written and in the other letter case.
// Properties: ReadINI and readProfileString agree, a value is at most 255
// code-page bytes on one line, and ASCII section and key names match
// whatever their letter case.

#include "foundation/inifile.h"
#include "fuzzsupport.h"
#include "platform/ini/profile.h"
#include "platform/text/cp950.h"

#include <QFile>

using namespace kp;

namespace {

constexpr int kNames = 3;

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The first few section names and keys of the file, as the reader would see them.
void namesIn(const QString& file, QStringList& sections, QStringList& keys) {
    for (const QString& raw : file.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.contains(u']')) {
            if (sections.size() < kNames) sections << line.mid(1, line.indexOf(u']') - 1).trimmed();
        } else if (line.contains(u'=') && keys.size() < kNames) {
            keys << line.left(line.indexOf(u'=')).trimmed();
        }
    }
    sections << QStringLiteral("param");
    keys << QStringLiteral("CustName");
}

void check(const QString& path, const QString& section, const QString& key) {
    const QString value = ini::readProfileString(path, section, key);
    KP_FUZZ_CHECK(ReadINI(path, section, key) == value);
    KP_FUZZ_CHECK(text::byteLen(value) <= 255);
    KP_FUZZ_CHECK(!value.contains(u'\n'));
    if (isAscii(section) && isAscii(key))
        KP_FUZZ_CHECK(ini::readProfileString(path, section.toUpper(), key.toLower()) == value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::scratchDir() + QStringLiteral("/settings.ini");
    const QByteArray input = fuzz::bytes(data, size);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(input);
    }
    QStringList sections, keys;
    namesIn(text::fromAnsi(input), sections, keys);
    for (const QString& section : sections)
        for (const QString& key : keys) check(path, section, key);
    check(path + QStringLiteral(".missing"), QStringLiteral("param"), QStringLiteral("CustName"));
    return 0;
}
