#pragma once

#include <QDialog>

namespace vordel::launcher {

class LauncherSkin;

// "About Tavik": the application icon, the version line and the legal notice of the skin.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(const LauncherSkin& skin, QWidget* parent);
};

} // namespace vordel::launcher
