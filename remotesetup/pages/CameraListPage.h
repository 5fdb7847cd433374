#pragma once

#include "remotesetup/pages/SetupPageWidget.h"

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;

namespace vordel::remotesetup {

// A page that shows one camera at a time, chosen in its camera list in the
// first row (the alarm and event popup pages). A camera chosen there is
// selected by the page's logic and shown under the loading guard, so that the
// controls showing it do not count as the operator's changes.
class CameraListPage : public SetupPageWidget {
protected:
    using SetupPageWidget::SetupPageWidget;

    // The list's caption "Label<labelId>" and the list "CameraList<listId>".
    void makeCameraList(int labelId, int listId);
    // Captions the list with skin caption `caption`, fills it with the
    // recorder's `cameras`, picks `current` and shows that camera.
    void showCameraList(std::uint16_t caption, int cameras, int current);

    // The page's logic selects `camera` (one the recorder lacks is ignored).
    virtual void selectCamera(int camera) = 0;
    // The current camera's values in the page's controls.
    virtual void showCamera() = 0;

private:
    void onCameraChosen(int camera);

    QLabel* m_cameraLabel = nullptr;
    QComboBox* m_cameras = nullptr;
};

} // namespace vordel::remotesetup
