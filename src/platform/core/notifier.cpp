#include "platform/core/notifier.h"

#include "platform/os/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kp {

int mb::defaultAnswer(int buttons) {
    const int set = buttons & 0x0F;
    const int which = (buttons & 0x300) >> 8;  // 0, 1 or 2
    static const std::vector<std::vector<int>> answers = {
        {OK}, {OK, Cancel}, {Abort, Retry, Ignore}, {Yes, No, Cancel}, {Yes, No}, {Retry, Cancel}};
    if (set >= static_cast<int>(answers.size())) return OK;
    const auto& list = answers[static_cast<size_t>(set)];
    return list[std::min<size_t>(static_cast<size_t>(which), list.size() - 1)];
}

namespace {

std::function<void(const QString&)>& headlessSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

bool canShowWindows() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::platformName() != QStringLiteral("offscreen") &&
           QGuiApplication::platformName() != QStringLiteral("minimal");
}

class QtNotifier final : public Notifier {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        const QString caption = title.isEmpty() ? os::programTitle() : title;
        const int answer = mb::defaultAnswer(buttons);
        if (!canShowWindows()) {
            if (headlessSink()) headlessSink()(QStringLiteral("[%1] %2").arg(caption, prompt));
            return answer;
        }
        QMessageBox box;
        box.setWindowTitle(caption);
        box.setText(prompt);
        switch (buttons & 0x70) {
        case mb::Critical: box.setIcon(QMessageBox::Critical); break;
        case mb::Question: box.setIcon(QMessageBox::Question); break;
        case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case mb::Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B {
            int answer;
            QMessageBox::StandardButton button;
        };
        static const std::vector<std::vector<B>> sets = {
            {{mb::OK, QMessageBox::Ok}},
            {{mb::OK, QMessageBox::Ok}, {mb::Cancel, QMessageBox::Cancel}},
            {{mb::Abort, QMessageBox::Abort}, {mb::Retry, QMessageBox::Retry}, {mb::Ignore, QMessageBox::Ignore}},
            {{mb::Yes, QMessageBox::Yes}, {mb::No, QMessageBox::No}, {mb::Cancel, QMessageBox::Cancel}},
            {{mb::Yes, QMessageBox::Yes}, {mb::No, QMessageBox::No}},
            {{mb::Retry, QMessageBox::Retry}, {mb::Cancel, QMessageBox::Cancel}}};
        const int set = std::min(buttons & 0x0F, 5);
        for (const B& b : sets[static_cast<size_t>(set)]) {
            box.addButton(b.button);
            if (b.answer == answer) box.setDefaultButton(b.button);
        }
        // exec() runs a nested event loop, so the service timers keep firing.
        const int pressed = box.exec();
        for (const B& b : sets[static_cast<size_t>(set)])
            if (b.button == pressed) return b.answer;
        return (buttons & 0x0F) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    void beep() override {
        if (canShowWindows()) QApplication::beep();
    }
    void resetCursor() override {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
};

QtNotifier& qtNotifier() {
    static QtNotifier n;
    return n;
}

Notifier* g_notifier = nullptr;

}  // namespace

Notifier& notifier() { return g_notifier ? *g_notifier : qtNotifier(); }
void setNotifier(Notifier* n) { g_notifier = n; }
void setHeadlessBoxSink(std::function<void(const QString&)> sink) { headlessSink() = std::move(sink); }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return notifier().msgBox(prompt, buttons, title);
}

int RecordingNotifier::msgBox(const QString& prompt, int buttons, const QString& title) {
    boxes.push_back({prompt, buttons, title});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    return mb::defaultAnswer(buttons);
}

}  // namespace kp
