// Connection strings: the connection's reading and the password mask. The
// input is the string in UTF-8. Properties: the masked string reads as the
// same items with the same keys, and every item the connection takes a
// password from reads "****".

#include "fuzzsupport.h"
#include "platform/db/connstring.h"
#include "platform/text/connitems.h"
#include "platform/text/mask.h"

using namespace kp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString s = QString::fromUtf8(fuzz::bytes(data, size));
    const db::ConnString read(s);
    const QString masked = text::maskPasswords(s);
    const db::ConnString reread(masked);
    KP_FUZZ_CHECK(read.items().size() == reread.items().size());
    for (std::size_t i = 0; i < read.items().size(); ++i) {
        const db::ConnItem& before = read.items()[i];
        const db::ConnItem& after = reread.items()[i];
        KP_FUZZ_CHECK(before.key == after.key);
        if (text::passwordKeys().contains(before.key, Qt::CaseInsensitive) && before.raw.contains(u'='))
            KP_FUZZ_CHECK(after.value == QStringLiteral("****"));
    }
    if (!s.contains(u'=')) KP_FUZZ_CHECK(masked == s);
    return 0;
}
