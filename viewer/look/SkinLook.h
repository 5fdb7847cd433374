#pragma once

#include <QPalette>

class QWidget;

namespace viewer {

// The skin's colours for the viewer's standard widgets, from the colour row of
// the open skin pack (the application's palette when the pack has none or is
// not open). Text keeps a contrast of at least 4.5:1 against its background
// in a pack that follows the row's meaning.
QPalette skinPalette();

// Gives a window of the viewer (the view, a dialog, a sheet, a tool tip) the
// skin's palette; its child widgets inherit it.
void applySkinLook(QWidget* window);

} // namespace viewer
