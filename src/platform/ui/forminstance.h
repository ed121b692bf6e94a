#pragma once
// The one instance of a form: created when first used, discarded when it is
// unloaded (by its close box or by code), created afresh at the next use.

#include <QPointer>
#include <QWidget>

namespace kp::ui {

template <class Form>
class FormInstance {
public:
    FormInstance() = default;
    ~FormInstance() { delete form_.data(); }
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;

    Form* get() const { return form_.data(); }
    explicit operator bool() const { return !form_.isNull(); }
    Form* operator->() const { return form_.data(); }
    Form& operator*() const { return *form_; }
    Form& create() {
        unload();
        form_ = new Form;
        return *form_;
    }
    // Hides the form and deletes it once the event loop is back, so a form
    // may unload itself from inside one of its own events.
    void unload() {
        Form* f = form_.data();
        if (!f) return;
        form_.clear();
        f->hide();
        f->deleteLater();
    }

private:
    QPointer<Form> form_;
};

}  // namespace kp::ui
