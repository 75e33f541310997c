#include "session/session_odds.h"

#include <algorithm>
#include <iterator>

#include "odds/own_draw_chain.h"
#include "platform/day_clock.h"

namespace keno {
namespace {

// The share of a game's states that a figure holds, `weight(low)` of the day's hundredths at each
// low byte, the low bytes at their `chances`: summed in long double, as long play's odds are.
double Weighed(const LowByteChances& chances, auto weight) {
    long double sum = 0;
    for (int low = 0; low < kLowBytes; ++low) sum += chances[low] * static_cast<long double>(weight(low));
    return static_cast<double>(sum / kHundredthsPerDay);
}

}  // namespace

SessionOdds::SessionOdds() : seed_weights_(SeedWeightsOfTheDay()), chain_(kLowBytes * kLowBytes) {
    // The chain comes with any pick set; with none, the work is also that of the games without
    // picks. Every low byte's states weigh the day's hundredths in all.
    OwnDrawByLowByte none = OwnDrawFromEveryState({}, seed_weights_);
    for (int low = 0; low < kLowBytes; ++low)
        for (int next = 0; next < kLowBytes; ++next)
            chain_[low * kLowBytes + next] = static_cast<double>(none.next[low][next]) / kHundredthsPerDay;
    const LongPlay long_play = LongPlayOf(none.next, StartingLowByte());
    const std::vector<std::array<uint64_t, kBoardNumbers + 1>> drawn = NumbersFromEveryState(seed_weights_);
    for (int n = 1; n <= kBoardNumbers; ++n)
        numbers_in_long_play_[n] = Weighed(long_play.chances, [&](int low) { return drawn[low][n]; });
    catches_.emplace(std::vector<int>{}, std::move(none.hits));
}

LowByteChances SessionOdds::FirstGame() {
    LowByteChances chances{};
    chances[StartingLowByte()] = 1;
    return chances;
}

LowByteChances SessionOdds::NextGame(const LowByteChances& chances) const {
    LowByteChances next{};
    for (int low = 0; low < kLowBytes; ++low) {
        if (chances[low] == 0) continue;
        const double* row = &chain_[low * kLowBytes];
        for (int to = 0; to < kLowBytes; ++to) next[to] += chances[low] * row[to];
    }
    return next;
}

const CatchWeights& SessionOdds::Catches(std::span<const int> picks) {
    std::vector<int> key(picks.begin(), picks.end());
    std::sort(key.begin(), key.end());
    auto found = catches_.find(key);
    if (found == catches_.end()) {
        // A picks file can hold a number off the board: it counts among the picks and is never drawn.
        std::vector<int> on_board;
        std::copy_if(key.begin(), key.end(), std::back_inserter(on_board),
                     [](int n) { return n >= 1 && n <= kBoardNumbers; });
        CatchWeights weights = OwnDrawFromEveryState(on_board, seed_weights_).hits;
        for (std::vector<uint64_t>& by_hits : weights) by_hits.resize(key.size() + 1);
        found = catches_.emplace(std::move(key), std::move(weights)).first;
    }
    return found->second;
}

std::vector<double> SessionOdds::CatchChances(const CatchWeights& weights, const LowByteChances& chances) {
    std::vector<double> by_hits(weights[0].size());
    for (std::size_t hits = 0; hits < by_hits.size(); ++hits)
        by_hits[hits] = Weighed(chances, [&](int low) { return weights[low][hits]; });
    return by_hits;
}

}  // namespace keno
