#pragma once
// A notifier for the main window's actions: answers boxes like the
// recording notifier and notes whether the service's work was held while
// each box waited.

#include "platform/core/notifier.h"
#include "service/busyguard.h"

#include <QString>
#include <vector>

namespace kp::service {

class GuardWatchingNotifier final : public Notifier {
public:
    explicit GuardWatchingNotifier(const BusyGuard& guard) : guard_(guard) { setNotifier(this); }
    ~GuardWatchingNotifier() override { setNotifier(nullptr); }
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        boxes.push_back(prompt);
        titles.push_back(title);
        heldDuringBox.push_back(guard_.held());
        if (answers.empty()) return mb::defaultAnswer(buttons);
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void beep() override {}
    bool showsWindows() const override { return true; }

    std::vector<QString> boxes;
    std::vector<QString> titles;
    std::vector<bool> heldDuringBox;
    std::vector<int> answers;

private:
    const BusyGuard& guard_;
};

}  // namespace kp::service
