#pragma once

#include <QSpinBox>

namespace vordel::remotesetup {

// A page's number field that changes only through its arrows (accelerated
// while held): it never keeps the keyboard focus, which passes on to
// `focusTarget` (the page's group box), so a value can never be typed.
class StepSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    StepSpinBox(int minimum, int maximum, QWidget* focusTarget, QWidget* parent);

    // One arrow step (or `steps` of them); the text is left unselected, as
    // the field never has the focus.
    void stepBy(int steps) override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QWidget* m_focusTarget;
};

} // namespace vordel::remotesetup
