#pragma once
// The main menu: Erase, Start, Bet, Sound, Slower, Faster and Quit on the menu bar.

namespace keno {

// Shows the bar and carries out one choice of the player. Returns after Erase, Start, Bet
// and Sound, and after a click exactly on the bar's top or bottom pixel row; Slower, Faster,
// a wrong key and a click outside every box keep it waiting; Quit ends the program.
// Reads: sound_off, speed, mouse_present.  Writes: speed, click_x, click_y, mouse_ax to
// mouse_dx (and whatever the chosen procedure writes).
void MainMenu();

}  // namespace keno
