/*
 * Creates tool controls from dynamically loaded libraries. The registry maps a class id to a
 * library, dlsym finds that library's exported factory, and the factory's result is wrapped in a
 * unique_ptr. Close requests are posted to the event loop instead of being delivered at once.
 */
#include "platform/embedding/QtEmbeddedControl.h"

#include <QMetaObject>

#include <dlfcn.h>

namespace platform::embedding {

void postCloseRequest(QObject* context, ControlSite* site)
{
    QMetaObject::invokeMethod(
        context, [site] {
            if (site)
                site->closeRequested();
        },
        Qt::QueuedConnection);
}

std::unique_ptr<EmbeddedControl> createControl(const ControlRegistry& registry, const std::string& classId,
                                               QWidget* parent, ControlSite* site, std::string* error)
{
    const auto registration = registry.findByClassId(classId);
    if (!registration) {
        if (error)
            *error = "class not registered: " + classId;
        return nullptr;
    }
    void* handle = openControlLibrary(registration->library, error);
    // A null handle returns null at once; this function writes nothing to `error` in that case.
    if (!handle)
        return nullptr;
    // The symbol is cast to ControlFactoryFunction as is, so the library must export it with
    // exactly that signature.
    auto factory = reinterpret_cast<ControlFactoryFunction>(dlsym(handle, "VordelCreateControl"));
    if (!factory) {
        if (error)
            *error = "the library exports no control factory";
        return nullptr;
    }
    // The returned raw pointer is owned by the unique_ptr from here on.
    std::unique_ptr<EmbeddedControl> control(factory(parent, site));
    if (!control && error)
        *error = "the control could not be created";
    return control;
}

} // namespace platform::embedding
