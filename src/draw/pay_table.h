#pragma once
// The pay table: what a game pays, by picks and hits, as a multiple of the bet. One table
// feeds both the box on the board and the payment, so the game pays what it shows.
#include <cstdint>
#include <span>

namespace keno {

struct PayEntry {
    int picks;
    int hits;
    int row;  // screen row of its line in the top box
    int32_t multiplier;
};

// The paying entries of one pick count, in rising hits.
std::span<const PayEntry> PayEntriesFor(int picks);
// The multiplier of (picks, hits), 0 where the table pays nothing.
int32_t PayMultiplier(int picks, int hits);

// Prints the table of pick_count (1 to 10; else the box is left alone) at the current bet
// into the top box; the colour is then kWhite.  Reads: pick_count, bet.
void ShowPayTable();
// The win of the finished game: the multiplier of (pick_count, hits) times bet, or 0.
// Reads: pick_count, hits, bet.
int32_t WinAmount();

}  // namespace keno
