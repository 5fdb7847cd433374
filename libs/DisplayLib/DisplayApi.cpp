// The exported DPMGAPI_* functions: one display per process, a child widget
// of the view. Creation and destruction run on the view's (GUI) thread; the
// other calls may come from the display worker.
#include "libs/DisplayLib/DisplaySurface.h"
#include "linkapi/DPMGAPI.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <mutex>

#define DISPLAYLIB_EXPORT __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;
QPointer<displaylib::DisplaySurface> g_surface;  // guarded by g_mutex
std::uint32_t g_osdMode = 0;                     // guarded by g_mutex

// Runs `work` on `object`'s thread and waits for it.
template <typename Work>
void runOn(QObject* object, Work work)
{
    if (QThread::currentThread() == object->thread())
        work();
    else
        QMetaObject::invokeMethod(object, work, Qt::BlockingQueuedConnection);
}

// Calls `call` on the display while holding g_mutex, so that destruction
// (which clears g_surface under the same mutex first) never overlaps a call.
// The display must be destroyed before its parent widget.
template <typename Call>
int withSurface(Call call)
{
    try {
        std::lock_guard lock(g_mutex);
        if (!g_surface)
            return 0;
        call(*g_surface);
        return 1;
    } catch (...) {
        return 0;
    }
}

} // namespace

DISPLAYLIB_EXPORT int DPMGAPI_CreateDisplay(platform::Window* parent, const platform::Rect* area, std::uint32_t)
{
    if (!parent || !area)
        return 0;
    auto* parentWidget = static_cast<QWidget*>(parent->nativeHandle());
    if (!parentWidget)
        return 0;
    try {
        QPointer<displaylib::DisplaySurface> created;
        const platform::Rect rect = *area;
        runOn(parentWidget, [&] {
            auto* widget = new displaylib::DisplaySurface(parentWidget);
            widget->setGeometry(rect.left, rect.top, rect.width(), rect.height());
            widget->show();
            created = widget;
        });
        QPointer<displaylib::DisplaySurface> previous;
        std::uint32_t osd = 0;
        {
            std::lock_guard lock(g_mutex);
            previous = g_surface;
            g_surface = created;
            osd = g_osdMode;
        }
        if (previous)
            runOn(previous, [&] { delete previous.data(); });
        created->setOsdMode(osd);
        return 1;
    } catch (...) {
        return 0;
    }
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDrawOSD(std::uint32_t mode)
{
    {
        std::lock_guard lock(g_mutex);
        g_osdMode = mode;
    }
    return withSurface([&](displaylib::DisplaySurface& s) { s.setOsdMode(mode); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    int shown = 0;
    withSurface([&](displaylib::DisplaySurface& s) { shown = s.setPicture(width, height, pixels) ? 1 : 0; });
    return shown;
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivision(std::uint32_t a, std::uint32_t b)
{
    return withSurface([&](displaylib::DisplaySurface& s) { s.setDivision(a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivisionPIP(std::uint32_t a, std::uint32_t b)
{
    return withSurface([&](displaylib::DisplaySurface& s) { s.setDivisionPip(a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return withSurface([&](displaylib::DisplaySurface& s) { s.setMargin(a, b, c, d); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                                      std::uint32_t minute, std::uint32_t second)
{
    return withSurface([&](displaylib::DisplaySurface& s) { s.setTime(year, month, day, hour, minute, second); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetCameraTitle(std::uint32_t channel, const std::uint8_t* title)
{
    return withSurface([&](displaylib::DisplaySurface& s) { s.setCameraTitle(channel, title); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayClear()
{
    return withSurface([](displaylib::DisplaySurface& s) { s.clearPicture(); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DestroyDisplay()
{
    QPointer<displaylib::DisplaySurface> target;
    {
        std::lock_guard lock(g_mutex);
        target = g_surface;
        g_surface.clear();
    }
    if (!target)
        return 0;
    try {
        runOn(target, [&] { delete target.data(); });
        return 1;
    } catch (...) {
        return 0;
    }
}
