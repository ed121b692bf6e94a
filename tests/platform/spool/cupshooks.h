#pragma once
// Hooks inside the spooler's CUPS calls, so a test can pause, stop or kill
// the print server exactly inside a job. Include this in ONE source file of
// a test program: it defines the program's own cupsStartDestDocument,
// cupsWriteRequestData, cupsGetResponse and cupsDoRequest, which the spooler's calls bind
// to, and which hand over to libcups' after the hook. Each hook runs once.

#include <QString>
#include <cups/cups.h>
#include <dlfcn.h>
#include <functional>
#include <utility>

namespace kp::test::cups::hooks {

// As the spooler starts the next document (between the job's Create-Job
// and its Send-Document), given the document's name; documentJob is the
// job's id then.
inline std::function<void()> beforeSendDocument;
inline int documentJob = 0;
// When set, beforeSendDocument waits for a document whose name holds it.
inline QString sendTitle;
// Around the next write of a document's data (a small document goes in one
// write, so it is the last).
inline std::function<void()> beforeDocumentData;
inline std::function<void()> afterDocumentData;
// After the server made the next job, in place of its answer: the spooler
// sees the Create-Job go unanswered (no job id).
inline std::function<void()> afterCreateJobUnanswered;
// As the spooler waits for the answer to the next document whose name
// holds `answerTitle` (before the request's end goes out, unless the answer
// is lost).
inline std::function<void()> beforeAnswer;
inline QString answerTitle;
inline bool answerArmed = false;
// With beforeAnswer: the answer, whatever the server sent, never reaches
// the spooler (as when the server dies before it is read).
inline bool loseAnswer = false;

// Before the next Release-Job goes out.
inline std::function<void()> beforeRelease;

template <typename F>
F libcups(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

inline void runOnce(std::function<void()>& hook) {
    if (hook) std::exchange(hook, nullptr)();
}

}  // namespace kp::test::cups::hooks

extern "C" http_status_t cupsStartDestDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int job_id,
                                               const char* docname, const char* format, int num_options,
                                               cups_option_t* options, int last_document) {
    namespace h = kp::test::cups::hooks;
    static const auto start =
        h::libcups<http_status_t (*)(http_t*, cups_dest_t*, cups_dinfo_t*, int, const char*, const char*, int,
                                     cups_option_t*, int)>("cupsStartDestDocument");
    h::documentJob = job_id;
    if (h::sendTitle.isEmpty() || QString::fromUtf8(docname).contains(h::sendTitle)) h::runOnce(h::beforeSendDocument);
    h::answerArmed = h::beforeAnswer && QString::fromUtf8(docname).contains(h::answerTitle);
    return start(http, dest, info, job_id, docname, format, num_options, options, last_document);
}

extern "C" ipp_status_t cupsCreateDestJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id,
                                          const char* title, int num_options, cups_option_t* options) {
    namespace h = kp::test::cups::hooks;
    static const auto create =
        h::libcups<ipp_status_t (*)(http_t*, cups_dest_t*, cups_dinfo_t*, int*, const char*, int, cups_option_t*)>(
            "cupsCreateDestJob");
    const ipp_status_t status = create(http, dest, info, job_id, title, num_options, options);
    if (!h::afterCreateJobUnanswered) return status;
    h::runOnce(h::afterCreateJobUnanswered);
    *job_id = 0;
    return status;
}

extern "C" http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length) {
    namespace h = kp::test::cups::hooks;
    static const auto write = h::libcups<http_status_t (*)(http_t*, const char*, size_t)>("cupsWriteRequestData");
    h::runOnce(h::beforeDocumentData);
    const http_status_t status = write(http, buffer, length);
    h::runOnce(h::afterDocumentData);
    return status;
}

extern "C" ipp_t* cupsGetResponse(http_t* http, const char* resource) {
    namespace h = kp::test::cups::hooks;
    static const auto get = h::libcups<ipp_t* (*)(http_t*, const char*)>("cupsGetResponse");
    if (std::exchange(h::answerArmed, false)) {
        // A lost answer follows a request the server took whole: its end
        // goes out first.
        const bool lose = std::exchange(h::loseAnswer, false);
        if (lose && httpWrite2(http, "", 0) < 0) return nullptr;
        h::runOnce(h::beforeAnswer);
        if (lose) return nullptr;
    }
    return get(http, resource);
}

extern "C" ipp_t* cupsDoRequest(http_t* http, ipp_t* request, const char* resource) {
    namespace h = kp::test::cups::hooks;
    static const auto doRequest = h::libcups<ipp_t* (*)(http_t*, ipp_t*, const char*)>("cupsDoRequest");
    if (ippGetOperation(request) == IPP_OP_RELEASE_JOB) h::runOnce(h::beforeRelease);
    return doRequest(http, request, resource);
}
