#pragma once
// Auto-play: games one after another by the game's own Start, and the rules that end it.
#include <cstdint>
#include <optional>
#include <string>

#include "session/facts.h"

namespace keno {

class AutoPlayer {
public:
    AutoPlayer(int games, std::optional<int32_t> stop_at_win) : games_(games), stop_at_win_(stop_at_win) {}

    // At the main menu, before the next game: why auto-play ends here, if it does. After all
    // its games, when the credits are below the bet, or when the last game won at least the
    // chosen size.
    std::optional<AutoPlayStop> StopBeforeGame(int32_t credits, int bet, std::optional<int32_t> last_win) const;
    // The next game is started; its number.
    int StartGame() { return ++played_; }

    int Games() const { return games_; }
    int Played() const { return played_; }
    std::optional<int32_t> StopAtWin() const { return stop_at_win_; }
    // For the front ends, while it plays: "Auto-play: game 3 of 10".
    std::string Status() const;

private:
    int games_;
    std::optional<int32_t> stop_at_win_;
    int played_ = 0;
};

}  // namespace keno
