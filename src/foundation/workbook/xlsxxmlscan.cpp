/*
 * Decodes a part to text, runs the stream reader over it and turns the reader's character
 * positions back into byte offsets of the part. The position methods describe the token that
 * next() reached last: the reader's offset stands behind that token, and its beginning is searched
 * backwards from there. Results go through toByte, which also adds the byte order mark that the
 * decoded text leaves out.
 */
#include "foundation/workbook/xlsxxmlscan.h"

#include "foundation/workbook/xlsxerror.h"

#include <QRegularExpression>

namespace kp::xlsx {

XmlScan::XmlScan(const QByteArray& bytes, const QString& part) : part_(part) {
    // The mark is cut off before decoding, so character 0 of the text is byte 3 of the part.
    if (bytes.startsWith("\xEF\xBB\xBF")) bom_ = 3;
    const QByteArray body = bytes.mid(bom_);
    text_ = QString::fromUtf8(body);
    // Offsets are counted in the decoded text: it must give back the very bytes.
    if (text_.toUtf8() != body) damaged(QStringLiteral("not UTF-8"));
    reader_.addData(text_);
}

void XmlScan::damaged(const QString& why) const {
    throw UnreadableWorkbook(QStringLiteral("The workbook's part %1 is damaged (%2)").arg(part_, why));
}

bool XmlScan::next() {
    // An end tag has the same depth as its start tag, so the step down waits for the following
    // call: <a><b/></a> gives the depths 1, 2, 2, 1.
    if (leftElement_) --depth_;
    leftElement_ = false;
    const auto token = reader_.readNext();
    if (reader_.hasError()) damaged(reader_.errorString());
    if (token == QXmlStreamReader::StartElement) ++depth_;
    if (token == QXmlStreamReader::EndElement) leftElement_ = true;
    return token != QXmlStreamReader::EndDocument;
}

bool XmlScan::isStart(QStringView ns, QStringView name) const {
    return reader_.isStartElement() && reader_.namespaceUri() == ns && reader_.name() == name;
}

bool XmlScan::isEnd(QStringView ns, QStringView name) const {
    return reader_.isEndElement() && reader_.namespaceUri() == ns && reader_.name() == name;
}

qsizetype XmlScan::tagBeginChar() const {
    // Both tokens of an empty element end at the same offset and therefore lead to the same "<".
    const qsizetype end = reader_.characterOffset();
    // "<" cannot stand inside a tag, not even in an attribute value.
    if (reader_.isEndElement() && !isEmptyElement()) return text_.lastIndexOf(QStringLiteral("</"), end - 1);
    return text_.lastIndexOf(u'<', end - 1);
}

qsizetype XmlScan::tagBegin() const { return toByte(tagBeginChar()); }

bool XmlScan::isEmptyElement() const { return QStringView(text_).first(reader_.characterOffset()).endsWith(u"/>"); }

std::optional<ByteSpan> XmlScan::attributeValue(QStringView name) const {
    const qsizetype begin = tagBeginChar();
    const QString tag = text_.mid(begin, reader_.characterOffset() - begin);
    // The reader gives values but not their places, so the tag's own text is searched. The blank
    // required before the name keeps x:ref from being taken for ref.
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')").arg(QRegularExpression::escape(name.toString())));
    const auto m = re.match(tag);
    if (!m.hasMatch()) return std::nullopt;
    // The group of the quote style that did not match has the start -1.
    const int group = m.capturedStart(1) >= 0 ? 1 : 2;
    return ByteSpan{toByte(begin + m.capturedStart(group)), toByte(begin + m.capturedEnd(group))};
}

qsizetype XmlScan::attributeInsertPoint() const {
    const qsizetype end = reader_.characterOffset();
    // Steps back over "/>" or ">"; text inserted here has to bring its own leading blank.
    return toByte(isEmptyElement() ? end - 2 : end - 1);
}

qsizetype XmlScan::toByte(qsizetype charIndex) const {
    // Counting goes on from the last place asked for, so rising offsets walk the text once, while
    // a lower one starts again from 0. In "é<" character 1 is byte 2, or byte 5 behind a byte
    // order mark. The cache changes in const methods too, so a scan must not be shared between
    // threads.
    if (charIndex < cachedChar_) cachedChar_ = cachedByte_ = 0;
    for (qsizetype i = cachedChar_; i < charIndex; ++i) {
        const char16_t u = text_[i].unicode();
        // A surrogate pair is four bytes, two for each half.
        cachedByte_ += u < 0x80 ? 1 : (u < 0x800 || QChar::isSurrogate(u)) ? 2 : 3;
    }
    cachedChar_ = charIndex;
    return bom_ + cachedByte_;
}

}  // namespace kp::xlsx
