#pragma once
// Every message box and beep of the system goes through the notifier, so an
// unattended service never hangs on a box and tests can see every box.

#include <QString>
#include <functional>
#include <vector>

namespace kp {

// Button sets, icons, default buttons and answers keep the classic message
// box values, which the calling code combines and compares.
namespace mb {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton1 = 0;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;

// The answer a box gives when its default button is pressed.
int defaultAnswer(int buttons);
}  // namespace mb

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows a modal box and returns the answer (mb::OK, mb::Yes, ...); 0 when
    // no box could be shown.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    virtual void beep() = 0;
    // Sets the mouse pointer back to the normal arrow.
    virtual void resetCursor() {}
    // True when a box is really shown and waits for someone to answer it.
    virtual bool showsWindows() const { return false; }
};

// The process notifier (the Qt one unless a test installed another).
Notifier& notifier();
// Installs `n` (nullptr restores the Qt notifier); the caller keeps ownership.
void setNotifier(Notifier* n);
// Where the Qt notifier writes a box it cannot show (no display): set by the
// foundation to its text log.
void setHeadlessBoxSink(std::function<void(const QString&)> sink);

// Holding boxes back while work runs that must not wait for an operator.
// While a hold lasts, a box that only informs (an OK button alone) and would
// wait for someone is not shown: it answers OK at once and is shown, in
// order, from the event loop once the last hold has ended. A box that only
// informs and whose text is waiting or open already is not shown twice: the
// repeat is written to the log (the sink of boxes that cannot be shown).
// Where no box waits for anyone, nothing is held.
void holdBoxes();
void releaseBoxes();
// Forgets the boxes still waiting (a test ending with its event loop).
void discardWaitingBoxes();

// Convenience: MsgBox(prompt, buttons, title) through the process notifier.
int MsgBox(const QString& prompt, int buttons = mb::OKOnly, const QString& title = {});

// A notifier for tests: records every box and beep, answers from a queue
// (then with the box's default button).
// With `display` set it counts as a notifier whose boxes wait for someone,
// and `whileOpen` runs while each box is "open".
class RecordingNotifier final : public Notifier {
public:
    struct Box {
        QString prompt;
        int buttons;
        QString title;
    };
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    void beep() override { ++beeps; }
    void resetCursor() override { ++cursorResets; }
    bool showsWindows() const override { return display; }

    bool display = false;
    std::function<void(const Box&)> whileOpen;
    std::vector<Box> boxes;
    std::vector<int> answers;  // consumed front to back
    int beeps = 0;
    int cursorResets = 0;
};

}  // namespace kp
