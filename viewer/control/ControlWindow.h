#pragma once

#include <QWidget>

namespace viewer {

// The viewer control's own window: it paints its rectangle white; the view
// (its child) covers it.
class ControlWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ControlWindow(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace viewer
