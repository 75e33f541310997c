#pragma once
// Number picking: the player throws away the old picks and picks 1 to 10 new numbers,
// clicking the board's cells or, after any key, typing them.

namespace keno {

// Runs the whole picking and saves the picks at its end (an END click, the tenth number, or
// an empty entry once a number is picked).
// Reads: click_x, click_y, mouse_present, bet.
// Writes: picks, pick_count, cell_number, cell_color, center_text, click_x, click_y,
// mouse_ax to mouse_dx.
void PickNumbers();

// The number of the cell under (click_x, click_y) into cell_number, or 0 with the outside
// signal; a click on the HELP box shows the mouse help first.
// Reads: click_x, click_y.  Writes: cell_number, center_text.
void CellAtMouse();

// The instructions for picking by mouse or by keys, in the top box.  Writes: center_text.
void PickHelpMouse();
void PickHelpKeys();

}  // namespace keno
