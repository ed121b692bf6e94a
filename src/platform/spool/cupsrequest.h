#pragma once
// A thin typed layer over libcups' IPP requests: build a request, send it on
// a connection to the print server, and read the answer's attribute groups as
// Qt values.

#include <cups/http.h>
#include <cups/ipp.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kp::spool::cups {

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDelete>;

// "ipp://localhost/printers/<name>", the name percent-encoded.
QByteArray printerUri(const QString& printer);
// "/printers/<name>", the resource a queue's requests are posted to.
QByteArray printerResource(const QString& printer);

// One IPP request; attributes go to the operation group.
class Request {
public:
    explicit Request(ipp_op_t operation);
    Request& uri(const char* attr, const QByteArray& value);
    Request& keyword(const char* attr, const char* value);
    Request& keywords(const char* attr, std::initializer_list<const char*> values);
    Request& integers(const char* attr, const std::vector<int>& values);

    // The server's answer, an IPP error status included; nullptr when none
    // came.
    IppPtr send(http_t* http);

private:
    IppPtr ipp_;
    QByteArray resource_ = "/";
};

// The IPP status and message of this thread's last request.
int lastStatus();
QString lastMessage();

// One attribute group of an answer (a printer's or a job's attributes).
class AttributeGroup {
public:
    void add(ipp_attribute_t* attr) { attrs_.push_back(attr); }
    // "" when the attribute is missing.
    QString text(const char* name) const;
    QStringList texts(const char* name) const;
    int integer(const char* name, int fallback = 0) const;

private:
    ipp_attribute_t* find(const char* name) const;
    std::vector<ipp_attribute_t*> attrs_;
};

// The groups of `tag` (IPP_TAG_PRINTER, IPP_TAG_JOB) in answer order.
std::vector<AttributeGroup> groupsOf(ipp_t* answer, ipp_tag_t tag);

}  // namespace kp::spool::cups
