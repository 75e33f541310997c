#pragma once
// Showing the current picks: their cells, their count and the pay table they play for.

namespace keno {

// Paints the picks, prints the pick count and shows the pay table. The zero that ends picks
// decides how many cells are painted, not pick_count.
// Reads: picks, pick_count, bet.  Writes: cell_number, cell_color.
void ShowPicks();

}  // namespace keno
