/*
 * Handles the three messages that every owner of image buttons treats the same way, and returns
 * true when it has consumed one. A redraw request names a button by pointer, and that button is
 * drawn into the back buffer only after it is found in the owner's list. A drawn notice passes its
 * rectangle to the show callback, and a timer tick drives the process-wide auto-repeat.
 */
#include "viewer/buttons/ButtonOwner.h"

#include "common/Messages.h"

#include <algorithm>

namespace viewer {

namespace msg = vordel::msg;

bool handleButtonDrawing(const platform::Message& message, const std::vector<std::unique_ptr<ImageButton>>& buttons,
                         platform::Bitmap& backBuffer, const std::function<void(const platform::Rect&)>& showRect)
{
    switch (message.id) {
    case msg::UM_BUTTON_REDRAW: {
        // The pointer is only trusted once it is found among our own buttons.
        const auto* target = reinterpret_cast<const ImageButton*>(message.wParam);
        // wParam carries the posting button's this pointer (from postRedraw); a pointer not among
        // `buttons` is skipped, yet the message still counts as handled.
        const auto it = std::find_if(buttons.begin(), buttons.end(),
                                     [target](const auto& candidate) { return candidate.get() == target; });
        if (it != buttons.end() && (*it)->visible())
            (*it)->draw(&backBuffer);
        return true;
    }
    case msg::UM_BUTTON_DRAWN:
        // lParam points at the rectangle copy that postWithRect keeps alive inside the message
        // itself; a zero lParam is ignored.
        if (message.lParam != 0)
            showRect(*reinterpret_cast<const platform::Rect*>(message.lParam));
        return true;
    case msg::WM_TIMER:
        ImageButton::onRepeatTimer(static_cast<std::uint32_t>(message.wParam));
        return true;
    default:
        return false;
    }
}

} // namespace viewer
