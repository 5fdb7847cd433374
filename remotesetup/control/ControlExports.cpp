// The exports of libVordel_RemoteSetup.so: its class information and factory.
#include "remotesetup/control/CVordel_RemoteSetupCtrl.h"

namespace {

const platform::embedding::ControlClassInfo kClassInfo{vordel::remotesetup::CVordel_RemoteSetupCtrl::kClassId,
                                                        vordel::remotesetup::CVordel_RemoteSetupCtrl::kProgId, 1, 0};

} // namespace

VORDEL_CONTROL_EXPORT const platform::embedding::ControlClassInfo* VordelControlClassInfo()
{
    return &kClassInfo;
}

// The control as a child of `parent`, or null when it could not be created.
// Exceptions stay inside the library.
VORDEL_CONTROL_EXPORT platform::embedding::EmbeddedControl* VordelCreateControl(
    QWidget* parent, platform::embedding::ControlSite* site)
{
    try {
        auto control = std::make_unique<vordel::remotesetup::CVordel_RemoteSetupCtrl>();
        if (!control->create(parent, site))
            return nullptr;
        return control.release();
    } catch (...) {
        return nullptr;
    }
}
