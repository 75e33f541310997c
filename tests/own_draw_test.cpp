// The odds of the game's own draw for the player's picks: the draw from a starting state
// against DrawNumbers itself, and the whole weighted sum against an enumeration written apart
// from the game's code, by another route.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "draw/odds.h"
#include "draw/own_draw.h"
#include "draw/play_round.h"
#include "platform/day_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/session.h"
#include "state/game_state.h"

namespace keno {

void PrintTo(const Fraction& f, std::ostream* out) { *out << f.numerator << "/" << f.denominator; }

namespace {

// DrawNumbers run on a headless platform whose clock stands at `hundredths` and whose
// generator carries `low` in its low byte.
std::array<int, kDrawCount> GameDraw(int64_t hundredths, uint8_t low) {
    Session<HeadlessBackend> session(PlatformSetup{}, Script{}, hundredths, std::nullopt, nullptr);
    while ((session.platform.random.State() & 0xFFu) != low) session.platform.random.Next();
    game = GameState{};
    DrawNumbers();
    std::array<int, kDrawCount> draws{};
    for (int i = 1; i <= kDrawCount; ++i) draws[i - 1] = game.draws[i];
    return draws;
}

// Every low byte, each at clocks spread over the day, and the first and last hundredths.
TEST(OwnDraw, DrawsWhatTheGameDraws) {
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int64_t> clock(0, kHundredthsPerDay - 1);
    for (int low = 0; low < kLowBytes; ++low) {
        for (int64_t hundredths : {clock(random), clock(random), clock(random), int64_t{0}, kHundredthsPerDay - 1}) {
            const uint8_t l = static_cast<uint8_t>(low);
            ASSERT_EQ(OwnDraw(SeedAt(hundredths), l), GameDraw(hundredths, l)) << hundredths << " " << low;
        }
    }
}

// The same weighting by another route, written apart from the game: the seed from the bits
// of the single that Timer gives, the generator and the product by 80 in plain arithmetic,
// and every starting state drawn on its own, a repeated number drawn again from the same seed.

// The generator's seed from the bits of a non-negative single t: widened to a double, its
// bits 48 to 63 XOR its bits 32 to 47.
uint16_t SeedOfSingle(float t) {
    uint32_t f = 0;
    std::memcpy(&f, &t, sizeof f);
    if (f == 0) return 0;
    const uint64_t exponent = (f >> 23) - 127 + 1023, mantissa = f & 0x7FFFFFu;  // normal: t >= 0.01
    const uint64_t d = exponent << 52 | mantissa << 29;
    return static_cast<uint16_t>((d >> 48 ^ d >> 32) & 0xFFFFu);
}

struct Enumerated {
    std::vector<uint32_t> weights = std::vector<uint32_t>(kSeeds);
    std::vector<std::vector<uint64_t>> hits;  // by pick set, by number of hits
};

Enumerated EnumerateApart(const std::vector<std::vector<int>>& pick_sets) {
    Enumerated e;
    for (int64_t h = 0; h < 8'640'000; ++h) ++e.weights[SeedOfSingle(static_cast<float>(h) / 100.0f)];
    for (const std::vector<int>& picks : pick_sets) e.hits.emplace_back(picks.size() + 1);
    for (uint32_t seed = 0; seed < 0x10000; ++seed) {
        if (e.weights[seed] == 0) continue;
        for (uint32_t low = 0; low < 0x100; ++low) {
            uint32_t s = seed << 8 | low;
            std::array<bool, 81> drawn{};
            for (int count = 0; count < 20;) {
                s = ((seed << 8 | (s & 0xFFu)) * 16598013u + 12820163u) & 0xFFFFFFu;  // mod 2^32, then 2^24
                const float scaled = static_cast<float>(s) / 16777216.0f * 80.0f;
                const int n = static_cast<int>(scaled) + 1;
                if (!drawn[n]) {
                    drawn[n] = true;
                    ++count;
                }
            }
            for (std::size_t set = 0; set < pick_sets.size(); ++set) {
                int hits = 0;
                for (int n : pick_sets[set]) hits += drawn[n];
                e.hits[set][hits] += e.weights[seed];
            }
        }
    }
    return e;
}

TEST(OwnDraw, AgreesExactlyWithAnEnumerationWrittenApart) {
    const std::vector<std::vector<int>> pick_sets = {{5, 17, 23, 34}, {3, 9, 14, 27, 38, 44, 52, 61, 70, 79}};
    const Enumerated apart = EnumerateApart(pick_sets);
    EXPECT_EQ(SeedWeightsOfTheDay(), apart.weights);
    for (std::size_t set = 0; set < pick_sets.size(); ++set) {
        const PicksOdds odds = OddsForPicks(pick_sets[set]);
        ASSERT_EQ(odds.by_hits.size(), apart.hits[set].size());
        unsigned __int128 paid = 0;
        for (std::size_t h = 0; h < odds.by_hits.size(); ++h) {
            EXPECT_EQ(odds.by_hits[h].own, Reduced(apart.hits[set][h], 8'640'000ull * 256)) << set << ": " << h;
            paid += static_cast<unsigned __int128>(odds.by_hits[h].multiplier) * apart.hits[set][h];
        }
        EXPECT_EQ(odds.own_return, Reduced(paid, 8'640'000ull * 256)) << set;
    }
}

}  // namespace
}  // namespace keno
