#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "viewer/buttons/ImageButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace viewer {

// The messages every owner of image buttons handles the same way:
// UM_BUTTON_REDRAW draws that button (when it is one of `buttons` and
// visible) into the back buffer, UM_BUTTON_DRAWN hands the drawn rectangle to
// `showRect` (copy it to the screen), WM_TIMER ticks the auto-repeat.
// Returns false for any other message.
bool handleButtonDrawing(const platform::Message& message, const std::vector<std::unique_ptr<ImageButton>>& buttons,
                         platform::Bitmap& backBuffer, const std::function<void(const platform::Rect&)>& showRect);

} // namespace viewer
