#pragma once
// The keno draw, one round of it: a game from clearing the last one to the payout.
#include <cstdint>

namespace keno {

// Clears the last game's marks, draws 20 distinct numbers (reseeding from the timer before
// every number and every retry), charges the bet one credit at a time, reveals the numbers
// one by one counting the hits, and pays the win. Reads no input.
// Reads: picks, pick_count, bet, sound_off, speed.
// Writes: draws, hits, credits, cell_number, cell_color, slot_index.
void PlayRound();

// The phases of a game, in the order PlayRound runs them.

// Erases "GAME OVER" and the paid count, clears the board, shows the picks again, blanks the
// menu bar and shows 0 hits.  Reads: picks, pick_count, bet.
// Writes: hits, cell_number, cell_color, slot_index.
void ClearLastGame();
// 20 distinct numbers from 1 to 80, in drawing order; no output, no time.  Writes: draws.
void DrawNumbers();
// The number, 1 to 80, that a value of Random draws.
int16_t DrawnNumber(float random);
// One credit and one tone (or as long a pause) per unit of the bet, then a pause.
// Reads: bet, sound_off, speed.  Writes: credits.
void ChargeBet();
// The drawn numbers one by one into their cells and slots, hits red, misses light blue.
// Reads: draws, picks, pick_count, sound_off, speed.
// Writes: hits, cell_number, cell_color, slot_index.
void RevealNumbers();

}  // namespace keno
