#pragma once

#include "launcher/core/LauncherUi.h"

#include <QDialog>
#include <QPixmap>

namespace vordel::launcher {

class CBmpButton;
class LauncherSkin;

// The player choice: a small skinned window with "HIGH PERFORMANCE", "LOW
// PERFORMANCE" and "EXIT"; any other way of closing it counts as EXIT.
class CSubPlayerSelect final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHighId = 1;
    static constexpr int kLowId = 2;
    static constexpr int kExitId = 2010;

    CSubPlayerSelect(const LauncherSkin& skin, QWidget* parent);

    // Runs the window modally.
    PlayerChoice choose();
    // The choice a result code of the window means.
    static PlayerChoice choiceOf(int result);
    CBmpButton* button(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    QPixmap m_background;
    QRect m_backgroundRect;
};

} // namespace vordel::launcher
