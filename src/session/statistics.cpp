/*
 * Keeps the running totals of a session: Add checks each result, weighs it against the chances its
 * game had before it was drawn, and files it under its number of picks. next_game_ carries the
 * low-byte chances from one game to the next, so results must come in order, each once. The
 * reading methods work their figures out from these totals at each call and change nothing.
 */
#include "session/statistics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "draw/pay_table.h"
#include "platform/day_clock.h"

namespace keno {
namespace {

Figure Exactly(const Fraction& f) { return {f.Value(), f}; }

// A result that the tallies can hold: the game's own counts.
void CheckResult(const GameResult& r, int number) {
    // The low-byte chances advance one step per game, so a skipped or repeated game would be
    // weighed from the wrong place in the chain.
    if (r.number != number)
        throw std::invalid_argument("game " + std::to_string(r.number) + " where game " + std::to_string(number) + " comes");
    // These counts index by_picks_, came and the catch weights, so they are bounded before Add
    // touches a total. The picked numbers themselves are not checked: one off the board counts as
    // a pick that never hits.
    const int picks = static_cast<int>(r.picks.size());
    if (picks > kMaxPicks || r.hits < 0 || r.hits > picks || r.bet < 0)
        throw std::invalid_argument("game " + std::to_string(r.number) + " has no such picks, hits or bet");
    for (int n : r.draws)
        if (n < 1 || n > kBoardNumbers) throw std::invalid_argument("game " + std::to_string(r.number) + " draws " + std::to_string(n));
}

}  // namespace

SessionStatistics::SessionStatistics(SessionOdds& odds) : odds_(odds) {}

void SessionStatistics::Add(const GameResult& r) {
    CheckResult(r, Games() + 1);
    const int picks = static_cast<int>(r.picks.size());
    const CatchWeights& weights = odds_.Catches(r.picks);
    // Needs next_game_ as it stood before this game; the last line of Add moves it on.
    const std::vector<double> chances = SessionOdds::CatchChances(weights, next_game_);
    Tally& tally = by_picks_[picks];
    ++tally.games;
    ++tally.came[r.hits];
    double multiplier = 0;
    for (int hits = 0; hits <= picks; ++hits) {
        tally.expected[hits] += chances[hits];
        // Sums to the expected win per credit bet: chances of 0.75 for nothing and 0.25 for three
        // times the bet give 0.75.
        multiplier += PayMultiplier(picks, hits) * chances[hits];
    }
    if (r.number == 1) first_game_weights_ = weights[StartingLowByte()];
    expected_won_own_draw_ += multiplier * r.bet;
    // The ideal return's denominator divides the number of draws.
    const Fraction ideal = OddsFor(picks).return_to_player;
    expected_won_ideal_ += static_cast<unsigned __int128>(r.bet) * ideal.numerator *
                           (Choose(kBoardNumbers, kDrawCount) / ideal.denominator);
    total_bet_ += r.bet;
    total_won_ += r.win;
    biggest_win_ = std::max(biggest_win_, r.win);
    for (int n : r.draws) ++drawn_[n];
    results_.push_back(r);
    next_game_ = odds_.NextGame(next_game_);
}

std::vector<int32_t> SessionStatistics::Credits() const {
    std::vector<int32_t> credits = {kStartCredits};
    for (const GameResult& r : results_) credits.push_back(r.credits_after);
    return credits;
}

Returns SessionStatistics::Return() const {
    if (total_bet_ == 0) return {};
    const auto bet = static_cast<uint64_t>(total_bet_);
    Returns returns;
    returns.so_far = Exactly(Reduced(static_cast<uint64_t>(total_won_), bet));
    // Only the first game's own draw is known exactly: from one low byte.
    if (Games() == 1) {
        const int picks = static_cast<int>(results_[0].picks.size());
        // With a single game the bet stands on both sides and cancels, leaving multiplier times
        // weight over the day's hundredths.
        uint64_t paid = 0;
        for (int hits = 0; hits <= picks; ++hits)
            paid += static_cast<uint64_t>(PayMultiplier(picks, hits)) * first_game_weights_[hits];
        returns.expected_own_draw = Exactly(Reduced(paid, kHundredthsPerDay));
    } else {
        // Games weigh by their bets: expected returns of 0.5 on 1 credit and 0.9 on 3 credits give
        // 3.2 / 4 = 0.8.
        returns.expected_own_draw = Figure{expected_won_own_draw_ / static_cast<double>(bet), std::nullopt};
    }
    const unsigned __int128 draws = bet * Choose(kBoardNumbers, kDrawCount);
    // Set first, so that it stays when Reduced throws below.
    returns.expected_ideal = Figure{static_cast<double>(static_cast<long double>(expected_won_ideal_) / draws), std::nullopt};
    // With several pick counts, past some sixty million credits bet, the fraction outgrows 64
    // bits: then the value alone.
    try {
        returns.expected_ideal = Exactly(Reduced(expected_won_ideal_, draws));
    } catch (const std::overflow_error&) {
    }
    return returns;
}

std::optional<int> SessionStatistics::CurrentPicks() const {
    if (results_.empty()) return std::nullopt;
    return static_cast<int>(results_.back().picks.size());
}

// Counts earlier games too, not only the latest run: after games with 5, 3 and 5 picks it gives 2.
int SessionStatistics::GamesWithCurrentPicks() const {
    const std::optional<int> picks = CurrentPicks();
    return picks ? by_picks_[*picks].games : 0;
}

std::vector<CatchRow> SessionStatistics::Catches() const {
    const std::optional<int> picks = CurrentPicks();
    if (!picks) return {};
    // The last game is in this tally, so its count of games is at least 1 and can divide below.
    const Tally& tally = by_picks_[*picks];
    // One game with these picks, and the session's first: from one low byte, exactly.
    const bool first_alone = tally.games == 1 && static_cast<int>(results_[0].picks.size()) == *picks;
    std::vector<CatchRow> rows;
    for (int hits = 0; hits <= *picks; ++hits) {
        CatchRow row{hits, PayMultiplier(*picks, hits), tally.came[hits],
                     Exactly(Reduced(static_cast<uint64_t>(tally.came[hits]), static_cast<uint64_t>(tally.games))),
                     Figure{tally.expected[hits] / tally.games, std::nullopt}, Exactly(HitProbability(*picks, hits))};
        if (first_alone) row.expected_own_draw = Exactly(Reduced(first_game_weights_[hits], kHundredthsPerDay));
        rows.push_back(row);
    }
    return rows;
}

std::vector<NumberRow> SessionStatistics::Numbers() const {
    std::vector<NumberRow> rows;
    for (int n = 1; n <= kBoardNumbers; ++n) rows.push_back({n, drawn_[n], odds_.NumbersInLongPlay()[n]});
    return rows;
}

}  // namespace keno
