/*
 * Builds a finished game's record from the global game state, which must still hold that game
 * after its win was paid.
 */
#include "session/game_result.h"

#include "draw/pay_table.h"

namespace keno {

std::vector<int> CurrentPicks() {
    std::vector<int> picks;
    for (int i = 1; i <= game.pick_count; ++i) picks.push_back(game.picks[i]);
    return picks;
}

GameResult ResultOfGame(int number) {
    GameResult result;
    result.number = number;
    result.picks = CurrentPicks();
    result.bet = game.bet;
    // The state's draws count from 1, the result's from 0.
    for (int i = 1; i <= kDrawCount; ++i) result.draws[i - 1] = game.draws[i];
    result.hits = game.hits;
    result.win = WinAmount();
    result.credits_after = game.credits;
    // With 105 credits after, a bet of 2 and a win of 7, it was 100.
    result.credits_before = game.credits + game.bet - result.win;
    return result;
}

}  // namespace keno
