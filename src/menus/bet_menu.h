#pragma once
// The bet menu: Bet 1 to Bet 4 and Quit on the menu bar.

namespace keno {

// Shows the bet bar over what the bar showed and waits for a bet (then shows it, clears the
// hits and shows the pay table) or Quit (the mouse driver is reset, the program ends). A
// click exactly on the bar's top or bottom pixel row keeps the bet and closes the same way.
// Reads: bet, pick_count, mouse_present.
// Writes: bet, hits, click_x, click_y, mouse_ax to mouse_dx (the wait and the reset at Quit).
void BetMenu();

}  // namespace keno
