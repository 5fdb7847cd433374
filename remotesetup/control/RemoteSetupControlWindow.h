#pragma once

#include <QWidget>

namespace vordel::remotesetup {

// The setup control's own window: it paints its rectangle white; the setup
// window (its child) covers it.
class RemoteSetupControlWindow final : public QWidget {
    Q_OBJECT
public:
    explicit RemoteSetupControlWindow(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vordel::remotesetup
