#pragma once
// One game of keno, from clearing the last one to the payout.

namespace keno {

// Clears the last game's marks, draws 20 distinct numbers (reseeding from the timer before
// every number and every retry), charges the bet one credit at a time, reveals the numbers
// one by one counting the hits, and pays the win. Reads no input.
// Reads: picks, pick_count, bet, sound_off, speed.
// Writes: draws, hits, credits, cell_number, cell_color, slot_index.
void PlayRound();

// The draw alone: 20 distinct numbers from 1 to 80 into draws.  Writes: draws.
void DrawNumbers();

}  // namespace keno
