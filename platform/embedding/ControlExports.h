#pragma once

#include "platform/embedding/QtEmbeddedControl.h"

#include <memory>

namespace platform::embedding {

// What a control library's factory does: a `Control` made and created as a
// child of `parent`, or null when its creation failed. Exceptions stay
// inside the library.
template <class Control>
EmbeddedControl* createLibraryControl(QWidget* parent, ControlSite* site) noexcept
{
    try {
        auto control = std::make_unique<Control>();
        if (!control->create(parent, site))
            return nullptr;
        return control.release();
    } catch (...) {
        return nullptr;
    }
}

} // namespace platform::embedding

// The two exports of a control library for `Control` (with its kClassId and
// kProgId, version 1.0): VordelControlClassInfo and VordelCreateControl.
#define VORDEL_DEFINE_CONTROL_EXPORTS(Control)                                                               \
    VORDEL_CONTROL_EXPORT const platform::embedding::ControlClassInfo* VordelControlClassInfo()              \
    {                                                                                                        \
        static const platform::embedding::ControlClassInfo info{Control::kClassId, Control::kProgId, 1, 0}; \
        return &info;                                                                                        \
    }                                                                                                        \
    VORDEL_CONTROL_EXPORT platform::embedding::EmbeddedControl* VordelCreateControl(                         \
        QWidget* parent, platform::embedding::ControlSite* site)                                             \
    {                                                                                                        \
        return platform::embedding::createLibraryControl<Control>(parent, site);                            \
    }
