#pragma once

#include <QObject>
#include <QPointer>

namespace viewer {

class ZAZClientView;

// Watches the host's top-level window: on every move or resize, when the
// recorder is of type 3, the view's key and playback panels go back to their
// pinned places.
class PanelPinFilter final : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint8_t kPinnedRecorderType = 3;

    explicit PanelPinFilter(ZAZClientView* view);

    // Times the panels were pinned (tests).
    int pinCount() const { return m_pins; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ZAZClientView> m_view;
    int m_pins = 0;
};

} // namespace viewer
