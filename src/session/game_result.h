#pragma once
// One finished game as a session sees it: its number in the session, what was played and what
// came of it.
#include <array>
#include <cstdint>
#include <vector>

#include "state/game_state.h"

namespace keno {

struct GameResult {
    int number = 0;                // in the session, from 1
    std::vector<int> picks;        // in picking order, 0 to 10 numbers
    int bet = 0;
    std::array<int, kDrawCount> draws{};  // in drawing order
    int hits = 0;
    int32_t win = 0;
    int32_t credits_before = 0, credits_after = 0;
    bool operator==(const GameResult&) const = default;
};

// The result of the game just finished, the session's game `number`. The game charges the bet
// and pays the win itself, so the credits before it are the credits after it, the bet given
// back and the win taken off.  Reads: picks, pick_count, bet, draws, hits, credits.
GameResult ResultOfGame(int number);

// The picks now, in picking order.  Reads: picks, pick_count.
std::vector<int> CurrentPicks();

}  // namespace keno
