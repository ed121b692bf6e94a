#pragma once
// Reads an XML part of a workbook with Qt's XML reader only to learn where
// things are: byte offsets into the part's own bytes, so that an edit
// replaces a few bytes and every other byte stays as it was. (Writing the
// part anew through Qt's XML writer would rename its default namespace.)

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <optional>

namespace kp::xlsx {

struct ByteSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};

class XmlScan {
public:
    // The part's UTF-8 bytes (a byte order mark is allowed); `part` names it
    // in errors. Raises UnreadableWorkbook for bytes that are not UTF-8.
    XmlScan(const QByteArray& bytes, const QString& part);

    // Moves to the next token; false at the end of the document. Raises
    // UnreadableWorkbook for XML that is not well formed.
    bool next();

    const QXmlStreamReader& reader() const { return reader_; }
    // The depth of the current element: 1 for the root, its children 2, …
    int depth() const { return depth_; }
    bool isStart(QStringView ns, QStringView name) const;
    bool isEnd(QStringView ns, QStringView name) const;
    QString attribute(QStringView name) const { return reader_.attributes().value(name.toString()).toString(); }

    // Byte offsets of the current token: where its tag begins (for an
    // empty element's end, where the element begins) and where it ends.
    qsizetype tagBegin() const;
    qsizetype tokenEnd() const { return toByte(reader_.characterOffset()); }
    // The current start tag ends with "/>".
    bool isEmptyElement() const;
    // The value (between its quotes) of the current start tag's attribute
    // without prefix `name`; nullopt when the tag has none.
    std::optional<ByteSpan> attributeValue(QStringView name) const;
    // Where a new attribute of the current start tag goes: before its "/>"
    // or ">".
    qsizetype attributeInsertPoint() const;

private:
    qsizetype tagBeginChar() const;
    qsizetype toByte(qsizetype charIndex) const;
    [[noreturn]] void damaged(const QString& why) const;

    QString part_;
    QString text_;
    qsizetype bom_ = 0;
    QXmlStreamReader reader_;
    int depth_ = 0;
    bool leftElement_ = false;
    mutable qsizetype cachedChar_ = 0;
    mutable qsizetype cachedByte_ = 0;
};

}  // namespace kp::xlsx
