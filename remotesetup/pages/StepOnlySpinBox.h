#pragma once

#include <QSpinBox>

namespace vordel::remotesetup {

// The numeric field of a page (alarm duration, popup dwell time): its value
// changes only through its arrows, so it always holds a value of its range.
// It never takes the keyboard focus, and nothing can be typed into it.
class StepOnlySpinBox final : public QSpinBox {
    Q_OBJECT
public:
    StepOnlySpinBox(int minimum, int maximum, QWidget* parent);
};

} // namespace vordel::remotesetup
