#pragma once

#include <QString>
#include <QWidget>

namespace platform::embedding {

// A control's own window: it paints its rectangle white; the control's view
// or main window (its child) covers it. Named after the control.
class QtControlWindow final : public QWidget {
public:
    QtControlWindow(const QString& name, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::embedding
