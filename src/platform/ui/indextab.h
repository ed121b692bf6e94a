#pragma once
// The index tab control: the current tab and a Switch event that names the
// tab left and the tab entered.

#include <QTabWidget>

namespace kp::ui {

class IndexTab : public QTabWidget {
    Q_OBJECT
public:
    explicit IndexTab(QWidget* parent = nullptr);

    int CurrTab() const { return currentIndex(); }
    void setCurrTab(int tab) { setCurrentIndex(tab); }

signals:
    void Switch(int oldTab, int newTab);

private:
    int last_ = -1;
};

}  // namespace kp::ui
