#pragma once
// The elastic status panel: a caption over a flood bar that fills the panel
// from the left to FloodPercent. The windows show short notices in it.

#include <QColor>
#include <QFrame>

namespace kp::ui {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int FloodPercent() const { return flood_; }
    // Clamped to 0..100.
    void setFloodPercent(int percent);
    void setFloodColor(const QColor& c);
    void setCaptionAlignment(Qt::Alignment a);
    void setWordWrap(bool on);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString caption_;
    int flood_ = 0;
    QColor floodColor_ = QColor(0, 0, 192);
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap_ = false;
};

}  // namespace kp::ui
