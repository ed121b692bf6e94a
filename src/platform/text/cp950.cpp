/*
 * Converts between UTF-16 text and code page 950 through two lookup tables that are filled on
 * first use and only read afterwards. The encoder, the decoder and the byte counter share them,
 * which keeps the measured length equal to the encoded length. An entry of 0 stands for "unmapped"
 * in both tables, so the NUL character needs care wherever that test is made.
 */
#include "platform/text/cp950.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <vector>

namespace kp::text {
namespace {

// Both directions as flat tables, built once from glibc's CP950 converter.
// Lookups are then a single array index per character.
struct Tables {
    // UTF-16 unit -> code-page bytes: 0 = unmapped, < 0x100 single byte,
    // otherwise lead << 8 | trail.
    std::vector<quint16> encode = std::vector<quint16>(0x10000, 0);
    // lead << 8 | trail -> UTF-16 unit, 0 = unmapped (the NUL pair is never valid).
    std::vector<char16_t> decode = std::vector<char16_t>(0x10000, 0);

    Tables() {
        for (int b = 0; b < 0x80; ++b) {
            encode[b] = static_cast<quint16>(b);
            decode[b] = static_cast<char16_t>(b);
        }
        iconv_t cd = iconv_open("UTF-16LE", "CP950");
        // Without the converter only the ASCII entries exist, and every other character or byte
        // turns into "?".
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char out[8] = {};
                char* inp = in;
                char* outp = out;
                size_t inLeft = 2;
                size_t outLeft = sizeof out;
                // Resets the converter to its initial state, so a pair that failed cannot affect
                // the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) continue;
                if (sizeof out - outLeft != 2) continue;  // only single UTF-16 units
                // The output is little-endian, low byte first: 0x2D, 0x4E gives U+4E2D.
                const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                         (static_cast<unsigned char>(out[1]) << 8));
                const quint16 code = static_cast<quint16>(lead << 8 | trail);
                decode[code] = u;
                // A duplicate code still decodes, but encoding its character again gives the
                // lowest code, not the one that was read.
                if (encode[u] == 0) encode[u] = code;  // first (lowest) code wins for duplicates
            }
        }
        iconv_close(cd);
    }
};

const Tables& tables() {
    // A local static is built once even when several threads make the first call together.
    static const Tables t;
    return t;
}

}  // namespace

QByteArray toAnsi(QStringView s) {
    const Tables& t = tables();
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // NUL's table entry is 0, the same as "unmapped", so without this branch it would come out
        // as "?".
        if (u == 0) {
            out.append('\0');
            continue;
        }
        const quint16 code = t.encode[u];
        if (code == 0) {
            out.append('?');
        } else if (code < 0x100) {
            out.append(static_cast<char>(code));
        } else {
            // Lead byte first: U+4E2D has code 0xA4A4 and is written as 0xA4, 0xA4.
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

QString fromAnsi(QByteArrayView bytes) {
    const Tables& t = tables();
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            continue;
        }
        if (i + 1 < n) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const char16_t u = t.decode[static_cast<quint16>(b << 8 | trail)];
            if (u != 0) {
                out.append(QChar(u));
                // The trail byte is consumed only when the pair maps. Otherwise it is read again
                // as a character of its own, so 0xFF 0x41 gives "?A".
                ++i;
                continue;
            }
        }
        out.append(QLatin1Char('?'));
    }
    return out;
}

qsizetype byteLen(QStringView s) {
    const Tables& t = tables();
    qsizetype n = 0;
    // Unmapped characters and NUL have entries below 0x100 and count as one byte, matching what
    // toAnsi writes for them.
    for (QChar c : s) n += t.encode[c.unicode()] >= 0x100 ? 2 : 1;
    return n;
}

}  // namespace kp::text
