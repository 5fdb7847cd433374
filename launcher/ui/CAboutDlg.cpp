/*
 * Builds the About dialog from the skin: an icon label, the skin's version and notice help
 * strings, and one OK button that accepts the dialog. Each widget gets a fixed object name, and a
 * grid lays them out.
 */
#include "launcher/ui/CAboutDlg.h"

#include "launcher/core/LauncherSkin.h"
#include "launcher/core/MainButtons.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/SkinPictures.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vordel::launcher {

CAboutDlg::CAboutDlg(const LauncherSkin& skin, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("About Tavik"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Control210"));
    icon->setPixmap(skinIcon(kSkinIcon));
    auto* version = new QLabel(toQString(skin.helpString(kHelpAboutVersion)), this);
    version->setObjectName(QStringLiteral("Control211"));
    auto* notice = new QLabel(toQString(skin.helpString(kHelpAboutNotice)), this);
    notice->setObjectName(QStringLiteral("Control212"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Button1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans rows 0 and 1 of column 0 and sits at the top, so the version and notice stack
    // beside it; the button box takes the whole of row 2 across both columns.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(notice, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setHorizontalSpacing(16);
}

} // namespace vordel::launcher
