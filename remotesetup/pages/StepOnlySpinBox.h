#pragma once

#include <QSpinBox>

namespace vordel::remotesetup {

// The numeric field of a page (alarm duration, popup dwell time): its value
// changes only by steps (its arrows, the Up and Down keys, the wheel), so it
// always holds a value of its range; nothing can be typed into it.
class StepOnlySpinBox final : public QSpinBox {
    Q_OBJECT
public:
    StepOnlySpinBox(int minimum, int maximum, QWidget* parent);
};

} // namespace vordel::remotesetup
