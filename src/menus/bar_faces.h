#pragma once
// Showing one menu's faces of the menu bar boxes, and reading a choice from a key or a click.
#include <optional>
#include <string>

#include "board/menu_bar.h"

namespace keno {

// Which face of the boxes a menu shows.
using Face = BoxFace MenuBox::*;

// Boxes first to last (1-based); `skip` (a box number, or 0) is left out.
// Prints the labels in the current colour.
void PrintLabels(Face face, int first, int last, int skip = 0);
// Blanks the labels, each over its own width.
void BlankLabels(Face face, int first, int last);
// Fills the boxes that have a fill colour, up to the border colour, with that colour or
// with `color` when one is given.
void FillBoxes(Face face, int first, int last, std::optional<int> color = std::nullopt);
// The hot-key letters, in red.
void PrintHotKeys(Face face, int first, int last, int skip = 0);

// What a wait of a menu chose.
inline constexpr int kNoBox = 0;    // nothing: the menu beeps and waits again
inline constexpr int kBarEdge = -1;  // a click exactly on the bar's top or bottom pixel row

// The box a menu key or click chooses, by the face's hot keys and the boxes' mouse ranges;
// Esc chooses Quit. A box whose face has no hot key is no choice.  Reads: click_x, click_y.
int MenuChoice(Face face, const std::string& key);

}  // namespace keno
