// The exported DPMGAPI_* functions. Each display is a child widget of its
// view; opening and closing run on the view's (GUI) thread, the other calls
// may come from the display worker. The handle-less calls drive one display
// of their own, made by DPMGAPI_CreateDisplay.
#include "libs/DisplayLib/DisplaySurface.h"
#include "linkapi/DPMGAPI.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <mutex>

// Gives the DPMGAPI_* functions default visibility, so they stay exported even when other symbols
// are hidden.
#define DISPLAYLIB_EXPORT __attribute__((visibility("default")))

// The object behind a DPMG_DISPLAY handle. The QPointer becomes null by itself when the widget is
// destroyed, for example together with its parent.
struct DpmgDisplay {
    std::mutex mutex;
    QPointer<displaylib::DisplaySurface> surface;  // guarded by mutex
};

namespace {

// Runs `work` on `object`'s thread and waits for it.
template <typename Work>
void runOn(QObject* object, Work work)
{
    // The direct call on the object's own thread is required, because a blocking queued call to
    // the current thread would wait on itself forever.
    if (QThread::currentThread() == object->thread())
        work();
    else
        QMetaObject::invokeMethod(object, work, Qt::BlockingQueuedConnection);
}

// Calls `call` on the display's widget while holding its mutex, so that
// closing (which clears the widget under the same mutex first) never overlaps
// a call. The display must be closed before its parent widget goes.
template <typename Call>
int withSurface(DPMG_DISPLAY display, Call call)
{
    if (!display)
        return 0;
    // Any exception from the widget becomes a 0 result, so none leaves through the exported
    // functions.
    try {
        std::lock_guard lock(display->mutex);
        // Null once DPMGAPI_CloseDisplay has cleared it or the widget itself has been destroyed.
        if (!display->surface)
            return 0;
        call(*display->surface);
        return 1;
    } catch (...) {
        return 0;
    }
}

// The display of the handle-less calls and the OSD mode it is given.
std::mutex g_singleMutex;
DPMG_DISPLAY g_single = nullptr;   // guarded by g_singleMutex
std::uint32_t g_singleOsd = 0;     // guarded by g_singleMutex

// Runs `call` with the single display while no one can replace or close it.
template <typename Call>
int withSingle(Call call)
{
    // The lock stays held during the call, so DPMGAPI_CreateDisplay or DPMGAPI_DestroyDisplay
    // cannot close the display while it is in use.
    std::lock_guard lock(g_singleMutex);
    return call(g_single);
}

} // namespace

// ---------------------------------------------------------------- one display per view

DISPLAYLIB_EXPORT DPMG_DISPLAY DPMGAPI_OpenDisplay(platform::Window* parent, const platform::Rect* area,
                                                   std::uint32_t)
{
    if (!parent || !area)
        return nullptr;
    auto* parentWidget = static_cast<QWidget*>(parent->nativeHandle());
    if (!parentWidget)
        return nullptr;
    try {
        // Owned by a unique_ptr until it is returned, so an exception while building the widget
        // frees it.
        auto display = std::make_unique<DpmgDisplay>();
        const platform::Rect rect = *area;
        // The widget is created, placed and shown on the parent widget's thread, which is the
        // thread it then belongs to.
        runOn(parentWidget, [&] {
            auto* widget = new displaylib::DisplaySurface(parentWidget);
            widget->setGeometry(rect.left, rect.top, rect.width(), rect.height());
            widget->show();
            display->surface = widget;  // not shared yet
        });
        // From here the caller owns the handle and must pass it to DPMGAPI_CloseDisplay, which
        // frees it.
        return display.release();
    } catch (...) {
        return nullptr;
    }
}

DISPLAYLIB_EXPORT int DPMGAPI_CloseDisplay(DPMG_DISPLAY display)
{
    if (!display)
        return 0;
    QPointer<displaylib::DisplaySurface> target;
    {
        // The widget is detached under the mutex first, so any later call on this handle finds no
        // surface and returns 0.
        std::lock_guard lock(display->mutex);
        target = display->surface;
        display->surface.clear();
    }
    int closed = 0;
    try {
        if (target) {
            // The widget is deleted on its own thread after the mutex is released, so the blocking
            // wait never holds the lock that a caller on that thread may be waiting for.
            runOn(target.data(), [&] { delete target.data(); });
            closed = 1;
        }
    } catch (...) {
    }
    // The handle is freed even when no widget was left to close, so it must not be used after this
    // call.
    delete display;
    return closed;
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDrawOSD(DPMG_DISPLAY display, std::uint32_t mode)
{
    return withSurface(display, [&](displaylib::DisplaySurface& s) { s.setOsdMode(mode); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayVideoData(DPMG_DISPLAY display, std::uint32_t width, std::uint32_t height,
                                               const std::uint8_t* pixels)
{
    int shown = 0;
    // The result is setPicture's own answer; a missing surface leaves shown at 0.
    withSurface(display, [&](displaylib::DisplaySurface& s) { shown = s.setPicture(width, height, pixels) ? 1 : 0; });
    return shown;
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivision(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b)
{
    return withSurface(display, [&](displaylib::DisplaySurface& s) { s.setDivision(a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivisionPIP(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b)
{
    return withSurface(display, [&](displaylib::DisplaySurface& s) { s.setDivisionPip(a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetMargin(DPMG_DISPLAY display, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                        std::uint32_t d)
{
    return withSurface(display, [&](displaylib::DisplaySurface& s) { s.setMargin(a, b, c, d); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetTime(DPMG_DISPLAY display, std::uint32_t year, std::uint32_t month,
                                      std::uint32_t day, std::uint32_t hour, std::uint32_t minute,
                                      std::uint32_t second)
{
    return withSurface(display,
                       [&](displaylib::DisplaySurface& s) { s.setTime(year, month, day, hour, minute, second); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetCameraTitle(DPMG_DISPLAY display, std::uint32_t channel, const std::uint8_t* title)
{
    return withSurface(display, [&](displaylib::DisplaySurface& s) { s.setCameraTitle(channel, title); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayClear(DPMG_DISPLAY display)
{
    return withSurface(display, [](displaylib::DisplaySurface& s) { s.clearPicture(); });
}

// ---------------------------------------------------------------- the single display

DISPLAYLIB_EXPORT int DPMGAPI_CreateDisplay(platform::Window* parent, const platform::Rect* area,
                                            std::uint32_t variant)
{
    // The new display is opened before the lock is taken, so the single-display calls keep running
    // on the old one meanwhile.
    DPMG_DISPLAY created = DPMGAPI_OpenDisplay(parent, area, variant);
    if (!created)
        return 0;
    DPMG_DISPLAY previous = nullptr;
    {
        std::lock_guard lock(g_singleMutex);
        previous = g_single;
        g_single = created;
        // The last mode given to the handle-less DPMGAPI_SetDrawOSD is applied before any other
        // caller can reach the new display.
        DPMGAPI_SetDrawOSD(created, g_singleOsd);
    }
    // The old display is closed outside the lock; with no previous display, CloseDisplay receives
    // null and returns 0.
    DPMGAPI_CloseDisplay(previous);
    return 1;
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDrawOSD(std::uint32_t mode)
{
    return withSingle([&](DPMG_DISPLAY display) {
        // Stored even when there is no display, so a display made later by DPMGAPI_CreateDisplay
        // starts with this mode.
        g_singleOsd = mode;
        return DPMGAPI_SetDrawOSD(display, mode);
    });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    // Each handle-less call forwards to its handle version under g_singleMutex and returns 0 while
    // no single display exists.
    return withSingle([&](DPMG_DISPLAY display) { return DPMGAPI_DisplayVideoData(display, width, height, pixels); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivision(std::uint32_t a, std::uint32_t b)
{
    return withSingle([&](DPMG_DISPLAY display) { return DPMGAPI_SetDivision(display, a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetDivisionPIP(std::uint32_t a, std::uint32_t b)
{
    return withSingle([&](DPMG_DISPLAY display) { return DPMGAPI_SetDivisionPIP(display, a, b); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return withSingle([&](DPMG_DISPLAY display) { return DPMGAPI_SetMargin(display, a, b, c, d); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                                      std::uint32_t minute, std::uint32_t second)
{
    return withSingle(
        [&](DPMG_DISPLAY display) { return DPMGAPI_SetTime(display, year, month, day, hour, minute, second); });
}

DISPLAYLIB_EXPORT int DPMGAPI_SetCameraTitle(std::uint32_t channel, const std::uint8_t* title)
{
    return withSingle([&](DPMG_DISPLAY display) { return DPMGAPI_SetCameraTitle(display, channel, title); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DisplayClear()
{
    return withSingle([](DPMG_DISPLAY display) { return DPMGAPI_DisplayClear(display); });
}

DISPLAYLIB_EXPORT int DPMGAPI_DestroyDisplay()
{
    DPMG_DISPLAY target = nullptr;
    {
        std::lock_guard lock(g_singleMutex);
        target = g_single;
        // Detached under the lock and closed outside it, like the replaced display in
        // DPMGAPI_CreateDisplay; returns 0 when no display was open.
        g_single = nullptr;
    }
    return DPMGAPI_CloseDisplay(target);
}
