// What each starting state of the game's own draw draws of every number, in one pass: against
// the draw from single states, and against the hits of one-number pick sets over the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "odds/own_draw.h"
#include "platform/day_clock.h"

namespace keno {
namespace {

// One seed alone, weighing 1: a number is counted at a low byte exactly when the draw from that
// state holds it.
TEST(NumbersFromEveryState, CountsWhatEachStateDraws) {
    for (int64_t hundredths : {int64_t{0}, int64_t{4'321'000}, int64_t{6'000'017}, kHundredthsPerDay - 1}) {
        const uint16_t seed = SeedAt(hundredths);
        std::vector<uint32_t> weights(kSeeds);
        weights[seed] = 1;
        const auto drawn = NumbersFromEveryState(weights);
        for (int low = 0; low < kLowBytes; ++low) {
            const std::array<int, kDrawCount> draw = OwnDraw(seed, static_cast<uint8_t>(low)).numbers;
            EXPECT_EQ(drawn[low][0], 0u);
            for (int n = 1; n <= kBoardNumbers; ++n)
                ASSERT_EQ(drawn[low][n], std::count(draw.begin(), draw.end(), n) ? 1u : 0u)
                    << "seed " << seed << " low " << low << " number " << n;
        }
    }
}

// Over the day's weights: the states that draw a number are those whose draw hits it as a pick,
// and every state draws 20 numbers.
TEST(NumbersFromEveryState, AgreesWithTheHitsOfOnePick) {
    const std::vector<uint32_t> weights = SeedWeightsOfTheDay();
    const auto drawn = NumbersFromEveryState(weights);
    for (int n : {1, 40, 80}) {
        const OwnDrawByLowByte one = OwnDrawFromEveryState(std::vector<int>{n}, weights);
        for (int low = 0; low < kLowBytes; ++low) ASSERT_EQ(drawn[low][n], one.hits[low][1]) << n << " " << low;
    }
    for (int low = 0; low < kLowBytes; ++low) {
        uint64_t all = 0;
        for (int n = 1; n <= kBoardNumbers; ++n) all += drawn[low][n];
        EXPECT_EQ(all, uint64_t{kDrawCount} * kHundredthsPerDay) << low;
    }
}

}  // namespace
}  // namespace keno
