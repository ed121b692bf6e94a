/*
 * Asks the operator for a path to write to and settles the replace question before the caller gets
 * it. An installed chooser answers first; without one a Qt file dialog does, if a display is
 * available. Either answer then takes the same steps: made absolute, adjusted by the request,
 * checked against existing files. Nothing here creates or writes the file.
 */
#include "platform/ui/savefiledialog.h"

#include "platform/core/notifier.h"
#include "platform/ui/display.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kp::ui {
namespace {

std::function<std::optional<QString>(const SaveFileRequest&)>& testChooser() {
    static std::function<std::optional<QString>(const SaveFileRequest&)> chooser;
    return chooser;
}

std::optional<QString> chooseInWindow(const SaveFileRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The replace question is asked once the name is final.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(qtFilters(request.filter));
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// The classic form ends in "|", so "a|*.a;*.b|" splits into three parts, the last one empty; the i
// + 1 bound stops before that odd part, and the result is "a (*.a *.b)".
QStringList qtFilters(const QString& classicFilter) {
    const QStringList parts = classicFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].trimmed().replace(u';', u' ');
        if (patterns.isEmpty()) continue;
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out;
}

QString replaceFileQuestion(const QString& path) {
    return QStringLiteral("檔案 ") + path + QStringLiteral(" 已經存在, 要取代它嗎?");
}

std::optional<QString> askSaveFile(const SaveFileRequest& request, QWidget* parent) {
    std::optional<QString> chosen;
    if (testChooser())
        chosen = testChooser()(request);
    else if (displayAvailable())
        chosen = chooseInWindow(request, parent);
    if (!chosen || chosen->trimmed().isEmpty()) return std::nullopt;
    // Made absolute first, so adjustName receives a full path.
    QString path = QFileInfo(*chosen).absoluteFilePath();
    if (request.adjustName) path = request.adjustName(path);
    // DefaultButton2 puts the default on No. Declining returns the same nullopt as a cancel, so
    // callers can't tell them apart.
    if (QFileInfo::exists(path) &&
        MsgBox(replaceFileQuestion(path), mb::YesNo | mb::Exclamation | mb::DefaultButton2, request.title) != mb::Yes)
        return std::nullopt;
    return path;
}

void setSaveFileChooserForTesting(std::function<std::optional<QString>(const SaveFileRequest&)> chooser) {
    testChooser() = std::move(chooser);
}

}  // namespace kp::ui
