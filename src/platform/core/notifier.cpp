/*
 * Routes message boxes, beeps and cursor resets through one process-wide gate, which forwards them
 * to the installed notifier or, when none is set, to the Qt one. Boxes that ask a question go
 * straight through; boxes with only an OK button may be queued during a hold or dropped as
 * repeats. Holds are counted, so each holdBoxes() needs its own releaseBoxes(), and the last
 * release schedules the queue for the event loop. Without a display the Qt notifier hands the text
 * to the headless sink and answers with the default button.
 */
#include "platform/core/notifier.h"

#include "platform/os/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace kp {

int mb::defaultAnswer(int buttons) {
    const int set = buttons & 0x0F;
    // With YesNo and DefaultButton2 the value is 4 + 256 = 260: the low four bits give set 4, the
    // shifted bits give index 1, and the answer is No (7).
    const int which = (buttons & 0x300) >> 8;  // 0, 1 or 2
    static const std::vector<std::vector<int>> answers = {
        {OK}, {OK, Cancel}, {Abort, Retry, Ignore}, {Yes, No, Cancel}, {Yes, No}, {Retry, Cancel}};
    if (set >= static_cast<int>(answers.size())) return OK;
    const auto& list = answers[static_cast<size_t>(set)];
    // The index is clamped to the last button, so DefaultButton3 on an OK/Cancel box gives Cancel
    // instead of reading past the list.
    return list[std::min<size_t>(static_cast<size_t>(which), list.size() - 1)];
}

namespace {

// Held as a function-local static, so it exists from its first use, whichever code sets or reads
// it first. It starts empty, and callers test it before calling.
std::function<void(const QString&)>& headlessSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

bool canShowWindows() {
    // Widgets need a QApplication; with a plain QCoreApplication, or no application at all, a box
    // cannot be created.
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
        // exec() returns the value of the standard button pressed, which is translated back to the
        // mb value callers compare with.
        for (const B& b : sets[static_cast<size_t>(set)])
            if (b.button == pressed) return b.answer;
        return (buttons & 0x0F) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    void beep() override {
        if (canShowWindows()) QApplication::beep();
    }
    void resetCursor() override {
        // Override cursors form a stack, so one restore would only uncover the previous override;
        // the loop pops until none is left.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    bool showsWindows() const override { return canShowWindows(); }
};

QtNotifier& qtNotifier() {
    static QtNotifier n;
    return n;
}

Notifier* g_notifier = nullptr;

// Looked up on every call, so setNotifier() takes effect at once, also for boxes that were queued
// before the change.
Notifier& installed() { return g_notifier ? *g_notifier : qtNotifier(); }

bool informsOnly(int buttons) { return (buttons & 0x0F) == mb::OKOnly; }

// What every caller reaches: the installed notifier, with the boxes that
// only inform held back while a hold lasts.
class BoxGate final : public Notifier {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        Notifier& n = installed();
        if (!n.showsWindows() || !informsOnly(buttons)) return n.msgBox(prompt, buttons, title);
        // Tested before the hold, so a repeat raised during a hold is logged and does not queue a
        // second copy. Only prompt and title are compared, not the icon.
        if (known(prompt, title)) {
            if (headlessSink()) headlessSink()(QStringLiteral("[%1] %2").arg(title.isEmpty() ? os::programTitle() : title, prompt));
            return mb::OK;
        }
        if (holds_ > 0) {
            waiting_.push_back({prompt, buttons, title});
            return mb::OK;
        }
        return show({prompt, buttons, title});
    }
    void beep() override { installed().beep(); }
    void resetCursor() override { installed().resetCursor(); }
    bool showsWindows() const override { return installed().showsWindows(); }

    void hold() { ++holds_; }
    // A release without a matching hold is ignored, keeping the count from going negative. The
    // queue is shown from a zero timer and not from here, so the caller's work is not blocked by a
    // modal box. With no application object the boxes stay queued.
    void release() {
        if (holds_ > 0) --holds_;
        if (holds_ == 0 && !waiting_.empty() && QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [this] { showWaiting(); });
    }
    void discard() { waiting_.clear(); }

private:
    using Box = RecordingNotifier::Box;

    bool known(const QString& prompt, const QString& title) const {
        auto same = [&](const Box& b) { return b.prompt == prompt && b.title == title; };
        return std::any_of(waiting_.begin(), waiting_.end(), same) || std::any_of(open_.begin(), open_.end(), same);
    }
    int show(const Box& b) {
        // Registered while open because the box runs a nested event loop, in which the same text
        // may be raised again and must be found by known(). Nested boxes close before outer ones,
        // so popping the last entry removes this one, also when the call throws.
        open_.push_back(b);
        int answer = 0;
        try {
            answer = installed().msgBox(b.prompt, b.buttons, b.title);
        } catch (...) {
            open_.pop_back();
            throw;
        }
        open_.pop_back();
        return answer;
    }
    // One at a time: a box shown while another is open waits for it to close.
    void showWaiting() {
        // A timer from another release can fire inside the nested event loop of an open box. It
        // returns here, and the outer loop picks up whatever was queued meanwhile.
        if (showing_) return;
        showing_ = true;
        // The hold count is read again after each box, since work started while a box was open may
        // have begun a new hold; the rest then waits for that release.
        while (holds_ == 0 && !waiting_.empty()) {
            const Box b = waiting_.front();
            waiting_.pop_front();
            // This runs from a timer, where no caller could handle an exception; a box that fails
            // is dropped and the next one still gets its turn.
            try {
                show(b);
            } catch (...) {
            }
        }
        showing_ = false;
    }

    int holds_ = 0;
    bool showing_ = false;
    std::deque<Box> waiting_;
    std::vector<Box> open_;  // boxes open now, nested ones last
};

BoxGate& gate() {
    static BoxGate g;
    return g;
}

}  // namespace

Notifier& notifier() { return gate(); }
void holdBoxes() { gate().hold(); }
void releaseBoxes() { gate().release(); }
void discardWaitingBoxes() { gate().discard(); }
void setNotifier(Notifier* n) { g_notifier = n; }
void setHeadlessBoxSink(std::function<void(const QString&)> sink) { headlessSink() = std::move(sink); }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return notifier().msgBox(prompt, buttons, title);
}

int RecordingNotifier::msgBox(const QString& prompt, int buttons, const QString& title) {
    boxes.push_back({prompt, buttons, title});
    if (whileOpen) {
        const Box open = boxes.back();  // the callback may raise more boxes
        whileOpen(open);
    }
    if (!answers.empty()) {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    return mb::defaultAnswer(buttons);
}

}  // namespace kp
