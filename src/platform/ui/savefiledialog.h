#pragma once
// The save-file dialog: the operator picks a file name to write. Filters are
// given the classic way, "text|pattern|text|pattern|", e.g.
// "csv檔案(*.csv)|*.csv|所有檔案|*.*|". The dialog never changes the working
// folder.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kp::ui {

struct SaveFileRequest {
    QString title;
    QString filter;
    QString proposedName;
    // Applied to the chosen path before the replace question, so the
    // question names the file that will be written (an extension added).
    std::function<QString(const QString&)> adjustName;
};

// The chosen file's absolute path, or nullopt when the operator cancelled,
// declined to replace an existing file, or no dialog can be shown (no
// display).
std::optional<QString> askSaveFile(const SaveFileRequest& request, QWidget* parent = nullptr);

// The filter in Qt's form: one "text (pattern)" entry per pair.
QStringList qtFilters(const QString& classicFilter);

// The question asked before `path` is replaced.
QString replaceFileQuestion(const QString& path);

// Tests: `chooser` answers in place of the file window (nullopt: cancelled);
// the replace question still goes through the notifier. An empty function
// restores the window.
void setSaveFileChooserForTesting(std::function<std::optional<QString>(const SaveFileRequest&)> chooser);

}  // namespace kp::ui
