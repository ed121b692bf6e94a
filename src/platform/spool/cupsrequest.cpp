#include "platform/spool/cupsrequest.h"

#include <cups/cups.h>

#include <QUrl>

#include <cstring>

namespace kp::spool::cups {

QByteArray printerUri(const QString& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.toUtf8().constData());
    return QByteArray(uri);
}

QByteArray printerResource(const QString& printer) { return QUrl::fromEncoded(printerUri(printer)).path(QUrl::FullyEncoded).toUtf8(); }

Request::Request(ipp_op_t operation) : ipp_(ippNewRequest(operation)) {
    // The server shows a job's name only to its owner.
    ippAddString(ipp_.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

Request& Request::uri(const char* attr, const QByteArray& value) {
    ippAddString(ipp_.get(), IPP_TAG_OPERATION, IPP_TAG_URI, attr, nullptr, value.constData());
    // A printer's request goes to the printer's own resource, as libcups
    // sends a destination's, so the server's log names the queue.
    if (std::strcmp(attr, "printer-uri") == 0) resource_ = QUrl::fromEncoded(value).path(QUrl::FullyEncoded).toUtf8();
    return *this;
}

Request& Request::keyword(const char* attr, const char* value) {
    ippAddString(ipp_.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, attr, nullptr, value);
    return *this;
}

Request& Request::keywords(const char* attr, std::initializer_list<const char*> values) {
    std::vector<const char*> v(values);
    ippAddStrings(ipp_.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, attr, static_cast<int>(v.size()), nullptr, v.data());
    return *this;
}

Request& Request::integers(const char* attr, const std::vector<int>& values) {
    ippAddIntegers(ipp_.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, attr, static_cast<int>(values.size()), values.data());
    return *this;
}

IppPtr Request::send(http_t* http) {
    // cupsDoRequest takes the request over, whatever the outcome.
    return IppPtr(cupsDoRequest(http, ipp_.release(), resource_.isEmpty() ? "/" : resource_.constData()));
}

int lastStatus() { return static_cast<int>(cupsLastError()); }

QString lastMessage() { return QString::fromUtf8(cupsLastErrorString()); }

ipp_attribute_t* AttributeGroup::find(const char* name) const {
    for (ipp_attribute_t* a : attrs_)
        if (const char* n = ippGetName(a); n && std::strcmp(n, name) == 0) return a;
    return nullptr;
}

QString AttributeGroup::text(const char* name) const {
    ipp_attribute_t* a = find(name);
    if (!a) return {};
    const char* s = ippGetString(a, 0, nullptr);
    if (s) return QString::fromUtf8(s);
    // An enum or integer asked for as text (printer-state and the like).
    return QString::number(ippGetInteger(a, 0));
}

QStringList AttributeGroup::texts(const char* name) const {
    QStringList out;
    if (ipp_attribute_t* a = find(name))
        for (int i = 0; i < ippGetCount(a); ++i)
            if (const char* s = ippGetString(a, i, nullptr)) out << QString::fromUtf8(s);
    return out;
}

int AttributeGroup::integer(const char* name, int fallback) const {
    ipp_attribute_t* a = find(name);
    if (!a) return fallback;
    const ipp_tag_t tag = ippGetValueTag(a);
    return tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM ? ippGetInteger(a, 0) : fallback;
}

std::vector<AttributeGroup> groupsOf(ipp_t* answer, ipp_tag_t tag) {
    std::vector<AttributeGroup> groups;
    bool inside = false;
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        // A nameless attribute separates two groups of the same tag.
        if (!ippGetName(a) || ippGetGroupTag(a) != tag) {
            inside = false;
            continue;
        }
        if (!inside) groups.emplace_back();
        inside = true;
        groups.back().add(a);
    }
    return groups;
}

}  // namespace kp::spool::cups
