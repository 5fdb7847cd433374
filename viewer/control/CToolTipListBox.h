#pragma once

#include <QListWidget>
#include <QTimer>

class QLabel;

namespace viewer {

// The status list: the skin's light text on its dark field, and a tool tip that shows the whole
// text of an item too wide for the list at the item's top-left corner. An
// 80 ms timer hides the tip once the pointer has left the list or the list
// is hidden.
class CToolTipListBox final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kTipTimerMs = 80;

    explicit CToolTipListBox(QWidget* parent = nullptr);
    ~CToolTipListBox() override;

    // Appends `text` and selects it, so the newest item stays in sight.
    void appendItem(const QString& text);
    // Shows `text` as the passing last line (replacing the one shown), or
    // removes it (null string); the items appended meanwhile go before it.
    void setPassingItem(const QString& text);
    bool hasPassingItem() const { return m_passing != nullptr; }

    // The tip as shown now (tests).
    bool tipVisible() const;
    QString tipText() const;
    bool tipTimerActive() const { return m_timer.isActive(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void trackPointer(const QPoint& viewportPos);
    void onTimer();
    bool pointerInside() const;
    void hideTip();

    QLabel* m_tip;  // top-level, owned here
    QListWidgetItem* m_passing = nullptr;  // the passing line, last while shown
    QTimer m_timer;
    QPoint m_lastPos{-1, -1};  // viewport coordinates of the last move; (-1, -1) after leaving
};

} // namespace viewer
