#pragma once

// The colours a skin gives the viewer's standard widgets (edit fields, lists,
// combo boxes, tabs, dialogs) so that they match its pictures. They travel in
// the pack as one bitmap of a single row under kWidgetColoursId, one pixel per
// colour in the order below; a pack without it leaves the viewer's own colours.

#include <cstdint>

namespace vordel::skinpack {

inline constexpr std::uint32_t kWidgetColoursId = 10007;

enum class WidgetColour : std::uint8_t {
    Window,           // dialog and page background
    WindowText,       // labels, check boxes, tabs
    Base,             // edit fields and lists
    AlternateBase,    // every other row of a list
    Text,             // text in fields and lists
    Button,           // push buttons, combo boxes, list headers
    ButtonText,
    Highlight,        // selected row or item
    HighlightedText,
    DisabledText,     // any text of a disabled widget
    DisabledButton,   // face of a disabled button or combo box
    ToolTipBase,
    ToolTipText,
    Frame,            // borders and separators
    Accent,           // links, focus
    Count
};

inline constexpr int kWidgetColourCount = static_cast<int>(WidgetColour::Count);

} // namespace vordel::skinpack
