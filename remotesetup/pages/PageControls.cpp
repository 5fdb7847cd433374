#include "remotesetup/pages/PageControls.h"

#include "remotesetup/pages/PageText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace vordel::remotesetup::pagecontrols {
namespace {

template <class Control>
Control* placed(QWidget* page, const QString& name, int id, const QRect& place)
{
    auto* control = new Control(page);
    control->setObjectName(name + QString::number(id));
    control->setGeometry(place);
    return control;
}

} // namespace

QLabel* label(QWidget* page, int id, const QRect& place)
{
    return placed<QLabel>(page, QStringLiteral("Label"), id, place);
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
    list->clear();
    for (int camera = 0; camera < cameras; ++camera)
        list->addItem(QString::fromStdU16String(pagetext::cameraEntry(skin, camera)));
}

} // namespace vordel::remotesetup::pagecontrols
