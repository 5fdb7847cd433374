#include "remotesetup/pages/StepOnlySpinBox.h"

#include <QLineEdit>

namespace vordel::remotesetup {

StepOnlySpinBox::StepOnlySpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setFocusPolicy(Qt::NoFocus);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    lineEdit()->setReadOnly(true);
}

} // namespace vordel::remotesetup
