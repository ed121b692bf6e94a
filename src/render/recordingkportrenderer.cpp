/*
 * Logs each print call, then takes the answer from `decide` if set, else from the front of
 * `answers`, else from `byDefault`, and leaves its slip number and rows where the getters read
 * them.
 */
#include "render/recordingkportrenderer.h"

namespace kp::render {

bool RecordingKPortRenderer::PrintKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                                        const QString& pvPrinter, const QString& pvPrintList,
                                        const QString& pvPrintItem, bool pvPreview,
                                        const std::optional<QString>& pvNoSort) {
    calls.push_back({pvOrderPID, pvOrderTime, pvKPort, pvPrinter, pvPrintList, pvPrintItem, pvPreview, pvNoSort});
    Answer a = byDefault;
    if (decide) {
        // While `decide` is set, the queue in `answers` is not consumed.
        a = decide(calls.back());
    } else if (!answers.empty()) {
        a = answers.front();
        answers.erase(answers.begin());
    }
    slipNo_ = a.slipNo;
    rows_ = a.rows;
    return a.result;
}

bool RecordingKPortRenderer::IsPrinterInstalled(const QString& pvPrinter) {
    installedChecks << pvPrinter;
    return installed.contains(pvPrinter, Qt::CaseSensitive);
}

}  // namespace kp::render
