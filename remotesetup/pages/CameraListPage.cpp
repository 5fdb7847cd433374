/*
 * Builds the page's first-row camera label and list, fills them through pagecontrols and the skin,
 * and when the operator picks a camera, has the subclass select it and then show it.
 */
#include "remotesetup/pages/CameraListPage.h"

#include "remotesetup/pages/PageControls.h"

#include <QComboBox>
#include <QLabel>

namespace vordel::remotesetup {

void CameraListPage::makeCameraList(int labelId, int listId)
{
    m_cameraLabel = pagecontrols::label(this, labelId, pagecontrols::labelRow(0));
    m_cameras = pagecontrols::list(this, QStringLiteral("CameraList"), listId, pagecontrols::controlRow(0, 190));
    connect(m_cameras, &QComboBox::activated, this, &CameraListPage::onCameraChosen);
}

void CameraListPage::showCameraList(std::uint16_t caption, int cameras, int current)
{
    m_cameraLabel->setText(skinText(caption));
    pagecontrols::fillCameraList(m_cameras, env().skin, cameras);
    // showCamera runs here without a guard of its own; only onCameraChosen takes one.
    m_cameras->setCurrentIndex(current);
    showCamera();
}

void CameraListPage::onCameraChosen(int camera)
{
    SetupPageLogic::Loading loading(logic());
    selectCamera(camera);
    showCamera();
}

} // namespace vordel::remotesetup
