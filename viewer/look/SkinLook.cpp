/*
 * Builds a QPalette from the skin pack's widget-colour row. packColours() reads one pixel per
 * WidgetColour from the first row of the pack bitmap. skinPalette() maps those colours onto Qt's
 * roles for every colour group, and falls back to the application palette when the row cannot be
 * read. applySkinLook() sets the result on a window.
 */
#include "viewer/look/SkinLook.h"

#include "libs/BitmapPackLib/WidgetColours.h"
#include "linkapi/BLDAPI.h"

#include <QApplication>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace viewer {
namespace {

using vordel::skinpack::kWidgetColourCount;
using vordel::skinpack::WidgetColour;
using Colours = std::array<QColor, kWidgetColourCount>;

std::optional<Colours> packColours()
{
    // The unique_ptr owns the returned bitmap and deletes it when the function returns.
    const std::unique_ptr<platform::Bitmap> row(BLDAPI_GetResourceBitmapHandle(vordel::skinpack::kWidgetColoursId));
    // A missing bitmap, one narrower than the colour count, or one with no rows yields no colours
    // rather than a partial set.
    if (!row || row->width < kWidgetColourCount || row->height < 1)
        return std::nullopt;
    Colours colours;
    // Pixel i of row 0 is the colour of the WidgetColour whose value is i.
    for (int i = 0; i < kWidgetColourCount; ++i)
        colours[static_cast<std::size_t>(i)] = QColor::fromRgb(row->pixel(i, 0));
    return colours;
}

} // namespace

QPalette skinPalette()
{
    const std::optional<Colours> colours = packColours();
    if (!colours)
        return QApplication::palette();
    auto colour = [&](WidgetColour role) { return (*colours)[static_cast<std::size_t>(role)]; };

    // The two-colour constructor derives every role first; the loop then overrides most of them.
    QPalette palette(colour(WidgetColour::Button), colour(WidgetColour::Window));
    const QColor frame = colour(WidgetColour::Frame);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Active and Inactive get the same colours. Disabled swaps in DisabledText for text roles
        // and DisabledButton for button and highlight backgrounds.
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? colour(WidgetColour::DisabledText) : colour(WidgetColour::Text);
        palette.setColor(group, QPalette::Window, colour(WidgetColour::Window));
        palette.setColor(group, QPalette::WindowText, disabled ? text : colour(WidgetColour::WindowText));
        palette.setColor(group, QPalette::Base, colour(WidgetColour::Base));
        palette.setColor(group, QPalette::AlternateBase, colour(WidgetColour::AlternateBase));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button,
                         disabled ? colour(WidgetColour::DisabledButton) : colour(WidgetColour::Button));
        palette.setColor(group, QPalette::ButtonText, disabled ? text : colour(WidgetColour::ButtonText));
        palette.setColor(group, QPalette::Highlight,
                         disabled ? colour(WidgetColour::DisabledButton) : colour(WidgetColour::Highlight));
        palette.setColor(group, QPalette::HighlightedText, disabled ? text : colour(WidgetColour::HighlightedText));
        palette.setColor(group, QPalette::ToolTipBase, colour(WidgetColour::ToolTipBase));
        palette.setColor(group, QPalette::ToolTipText, colour(WidgetColour::ToolTipText));
        palette.setColor(group, QPalette::PlaceholderText, colour(WidgetColour::DisabledText));
        palette.setColor(group, QPalette::Link, colour(WidgetColour::Accent));
        palette.setColor(group, QPalette::LinkVisited, colour(WidgetColour::Accent));
        palette.setColor(group, QPalette::BrightText, colour(WidgetColour::HighlightedText));
        // Bevels and outlines of the style come from these.
        palette.setColor(group, QPalette::Light, frame.lighter(130));
        palette.setColor(group, QPalette::Midlight, frame);
        // lighter(130) and darker(130) scale the frame's value by 1.3 up or down. A value of 100
        // gives Light 130 and Mid about 77, and darker(180) gives Dark about 56.
        palette.setColor(group, QPalette::Mid, frame.darker(130));
        palette.setColor(group, QPalette::Dark, frame.darker(180));
        palette.setColor(group, QPalette::Shadow, colour(WidgetColour::Base));
    }
    return palette;
}

void applySkinLook(QWidget* window)
{
    // A null window is ignored.
    if (window)
        window->setPalette(skinPalette());
}

} // namespace viewer
