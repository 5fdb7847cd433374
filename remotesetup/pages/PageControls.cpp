/*
 * Makes the pages' labels, lists and check boxes through placed(). That call parents each control
 * to the page, names it by prefix plus dialog id, and gives it its fixed place. fillCameraList
 * replaces a list's entries with one per camera.
 */
#include "remotesetup/pages/PageControls.h"

#include "remotesetup/pages/PageText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace vordel::remotesetup::pagecontrols {

QLabel* label(QWidget* page, int id, const QRect& place, const QString& text)
{
    return placed<QLabel>(page, QStringLiteral("Label"), id, place, text);
}

QComboBox* list(QWidget* page, const QString& name, int id, const QRect& place)
{
    return placed<QComboBox>(page, name, id, place);
}

QCheckBox* checkBox(QWidget* page, const QString& name, int id, const QRect& place)
{
    return placed<QCheckBox>(page, name, id, place);
}

void fillCameraList(QComboBox* list, const SetupSkin& skin, int cameras)
{
    // Cleared first so a refill replaces entries instead of adding to them. A count of 0 or less
    // leaves the list empty.
    list->clear();
    for (int camera = 0; camera < cameras; ++camera)
        list->addItem(QString::fromStdU16String(pagetext::cameraEntry(skin, camera)));
}

} // namespace vordel::remotesetup::pagecontrols
