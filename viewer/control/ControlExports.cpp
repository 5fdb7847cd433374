// The exports of libVordelZAZClient.so: its class information and factory.
#include "viewer/control/CVordelZAZClientCtrl.h"

namespace {

const platform::embedding::ControlClassInfo kClassInfo{viewer::CVordelZAZClientCtrl::kClassId,
                                                        viewer::CVordelZAZClientCtrl::kProgId, 1, 0};

} // namespace

VORDEL_CONTROL_EXPORT const platform::embedding::ControlClassInfo* VordelControlClassInfo()
{
    return &kClassInfo;
}

// The control as a child of `parent`, or null when its creation failed
// (the skin pack could not be loaded). Exceptions stay inside the library.
VORDEL_CONTROL_EXPORT platform::embedding::EmbeddedControl* VordelCreateControl(
    QWidget* parent, platform::embedding::ControlSite* site)
{
    try {
        auto control = std::make_unique<viewer::CVordelZAZClientCtrl>();
        if (!control->create(parent, site))
            return nullptr;
        return control.release();
    } catch (...) {
        return nullptr;
    }
}
