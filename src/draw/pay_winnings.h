#pragma once
// The end of every game: the win counted out one credit at a time under a flashing "WINNER".

namespace keno {

// Pays WinAmount one credit per step: "WINNER" down rows 3 to 9 right of the pay box in
// colours 1 to 15 and 0 by turns, a tone, the credits and "PAID" counts rising; then the
// column is blanked and "GAME OVER" shown. Wins of 100 or more go at the fast pace.
// Reads: pick_count, hits, bet, speed, sound_off.  Writes: credits.
void PayWinnings();

}  // namespace keno
