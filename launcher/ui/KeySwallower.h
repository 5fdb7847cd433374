#pragma once

#include <QObject>

class QWidget;

namespace vordel::launcher {

// Keeps Enter and Escape (and Space, in windows of buttons only) from ending
// a launcher window or pressing one of its buttons. Installed on the window
// and owned by it.
class KeySwallower final : public QObject {
public:
    enum class Space { Swallow, Pass };

    KeySwallower(QWidget* window, Space space);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Space m_space;
};

} // namespace vordel::launcher
