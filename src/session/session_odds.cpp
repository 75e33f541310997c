#include "session/session_odds.h"

#include <algorithm>

#include "draw/own_draw_chain.h"
#include "platform/day_clock.h"

namespace keno {
namespace {

// What a game that starts from `chances` gives of a figure that weighs `weight(low)` of the day's
// hundredths at each low byte: in long double, as the odds of long play weigh them.
double Weighed(const LowByteChances& chances, auto weight) {
    long double sum = 0;
    for (int low = 0; low < kLowBytes; ++low) sum += chances[low] * static_cast<long double>(weight(low));
    return static_cast<double>(sum / kHundredthsPerDay);
}

}  // namespace

SessionOdds::SessionOdds() : seed_weights_(SeedWeightsOfTheDay()), chain_(kLowBytes * kLowBytes) {
    // The chain comes with any pick set; with none, the work is also that of the games without picks.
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
    if (found == catches_.end())
        found = catches_.emplace(key, OwnDrawFromEveryState(key, seed_weights_).hits).first;
    return found->second;
}

std::vector<double> SessionOdds::CatchChances(const CatchWeights& weights, const LowByteChances& chances) {
    std::vector<double> by_hits(weights[0].size());
    for (std::size_t hits = 0; hits < by_hits.size(); ++hits)
        by_hits[hits] = Weighed(chances, [&](int low) { return weights[low][hits]; });
    return by_hits;
}

}  // namespace keno
