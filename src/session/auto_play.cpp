#include "session/auto_play.h"

#include <algorithm>

namespace keno {

// The last win counts only for a game of this auto-play's own.
std::optional<AutoPlayStop> AutoPlayer::StopBeforeGame(int32_t credits, int bet, std::optional<int32_t> last_win) const {
    if (played_ >= games_) return AutoPlayStop::Done;
    if (played_ > 0 && stop_at_win_ && last_win && *last_win >= *stop_at_win_) return AutoPlayStop::Win;
    if (credits < bet) return AutoPlayStop::Credits;
    return std::nullopt;
}

// Before its first game starts, the first is the one to come.
std::string AutoPlayer::Status() const {
    return "Auto-play: game " + std::to_string(std::max(played_, 1)) + " of " + std::to_string(games_);
}

}  // namespace keno
