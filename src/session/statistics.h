#pragma once
// The statistics of a session, fed each game's result as it ends: the credits, the catches,
// the return and each number's draws, beside what the game's own draw gives over the same games
// as they were played (each game from its place in the session, with its own picks) and what an
// ideal draw gives.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "odds/odds.h"
#include "session/game_result.h"
#include "session/session_odds.h"

namespace keno {

// A chance, a share or a return: its value, and the fraction where it is known exactly.
struct Figure {
    double value = 0;
    std::optional<Fraction> exact;
    bool operator==(const Figure&) const = default;
};

// One number of hits, over the games played with the current pick count.
struct CatchRow {
    int hits = 0;
    int32_t multiplier = 0;   // what it pays, times the bet
    int came = 0;             // the games that gave it
    Figure share;             // came out of those games
    Figure expected_own_draw;  // the own draw's chance of it, the mean over those games
    Figure expected_ideal;     // an ideal draw's chance of it
};

// The won against the bet; none while nothing has been bet.
struct Returns {
    std::optional<Figure> so_far, expected_own_draw, expected_ideal;
};

struct NumberRow {
    int number = 0;
    int drawn = 0;                // the games of the session that drew it
    double chance_long_play = 0;  // that one game late in a session draws it, in the own draw
};

class SessionStatistics {
public:
    // `odds` outlives the statistics; sessions one after another may share it and its cache.
    explicit SessionStatistics(SessionOdds& odds);

    // The result of the session's next game; its number must be one more than the last's.
    void Add(const GameResult& result);

    const std::vector<GameResult>& Results() const { return results_; }
    int Games() const { return static_cast<int>(results_.size()); }
    int64_t TotalBet() const { return total_bet_; }
    int64_t TotalWon() const { return total_won_; }
    int32_t BiggestWin() const { return biggest_win_; }
    // The session's starting credits, then the credits after each game.
    std::vector<int32_t> Credits() const;
    Returns Return() const;
    // The last game's number of picks, none before the first game; the games played with as
    // many, and a row for each number of hits from 0 to that many.
    std::optional<int> CurrentPicks() const;
    int GamesWithCurrentPicks() const;
    std::vector<CatchRow> Catches() const;
    std::vector<NumberRow> Numbers() const;

private:
    // The games played with one number of picks.
    struct Tally {
        int games = 0;
        std::array<int, kMaxPicks + 1> came{};
        std::array<double, kMaxPicks + 1> expected{};  // the own draw's chances, summed over the games
    };

    SessionOdds& odds_;
    std::vector<GameResult> results_;
    LowByteChances next_game_ = SessionOdds::FirstGame();
    std::array<Tally, kMaxPicks + 1> by_picks_{};
    std::vector<uint64_t> first_game_weights_;  // the first game's catches, out of the day's hundredths
    int64_t total_bet_ = 0, total_won_ = 0;
    int32_t biggest_win_ = 0;
    double expected_won_own_draw_ = 0;
    // The ideal draw's expected win over every game, times the number of draws of 20 of 80.
    unsigned __int128 expected_won_ideal_ = 0;
    std::array<int, kBoardNumbers + 1> drawn_{};
};

}  // namespace keno
