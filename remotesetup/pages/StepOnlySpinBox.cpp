#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QLineEdit>

namespace vordel::remotesetup {

StepOnlySpinBox::StepOnlySpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    // The box keeps the keys that step; its text takes no typing.
    lineEdit()->setReadOnly(true);
}

} // namespace vordel::remotesetup
