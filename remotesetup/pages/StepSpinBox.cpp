/*
 * Sets up a spin box that changes only by its arrows and passes on any focus it receives.
 */
#include "remotesetup/pages/StepSpinBox.h"

#include <QLineEdit>

namespace vordel::remotesetup {

StepSpinBox::StepSpinBox(int minimum, int maximum, QWidget* focusTarget, QWidget* parent)
    : QSpinBox(parent), m_focusTarget(focusTarget)
{
    setRange(minimum, maximum);
    setAccelerated(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->setReadOnly(true);  // a key that reaches it anyway types nothing
}

void StepSpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    // Drops any selection the base step left, since the field never keeps focus.
    lineEdit()->deselect();
}

void StepSpinBox::focusInEvent(QFocusEvent*)
{
    // The event does not reach QSpinBox; the focus moves to the target at once, so keys go there.
    m_focusTarget->setFocus(Qt::OtherFocusReason);
}

} // namespace vordel::remotesetup
