// The odds of the game's own draw for the player's picks: the draw from a starting state
// against DrawNumbers itself, the first game of a headless run against the draw from the
// generator's starting low byte, and the first game's and long play's odds against an
// enumeration written apart from the game's code, by another route.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "odds/odds.h"
#include "odds/own_draw.h"
#include "odds/own_draw_chain.h"
#include "draw/play_round.h"
#include "harness.h"
#include "platform/day_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/platform_run.h"
#include "state/game_state.h"

namespace keno {

void PrintTo(const Fraction& f, std::ostream* out) { *out << f.numerator << "/" << f.denominator; }
void PrintTo(const OneDraw& d, std::ostream* out) {
    for (int n : d.numbers) *out << n << " ";
    *out << "in " << d.calls << " calls";
}

namespace {

// DrawNumbers run on a headless platform whose clock stands at `hundredths` and whose
// generator carries `low` in its low byte: its numbers and its calls of the generator.
OneDraw GameDraw(int64_t hundredths, uint8_t low) {
    PlatformRun<HeadlessBackend> session(PlatformSetup{}, Script{}, hundredths, std::nullopt, nullptr);
    while ((session.platform.random.State() & 0xFFu) != low) session.platform.random.Next();
    game = GameState{};
    const uint64_t before = session.platform.random.Calls();
    DrawNumbers();
    OneDraw draw{{}, static_cast<int>(session.platform.random.Calls() - before)};
    for (int i = 1; i <= kDrawCount; ++i) draw.numbers[i - 1] = game.draws[i];
    return draw;
}

// Every low byte, each at clocks spread over the day, and the first and last hundredths: the
// same numbers, in the same number of the generator's calls.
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

// The first game of a session, through the whole start-up of a headless run at clocks spread
// over the day: its draw is the one from the generator's starting low byte, 0, and from no
// other, at some hundredth between the key that starts it and the end of the game.
TEST(OwnDraw, TheFirstGameDrawsFromTheStartingLowByte) {
    EXPECT_EQ(StartingLowByte(), 0);
    EXPECT_EQ(RandomGenerator{}.State(), 327680u);
    for (int64_t start : {int64_t{0}, int64_t{1'234'567}, int64_t{4'321'000}, kHundredthsPerDay - 150}) {
        test::TempDir dir;
        const test::GameRun run =
            test::PlayScript("key x\nkey 1\nkey S\nstate " + (dir / "first.json").string() + "\nkey Q\n",
                             test::RunSetup{.clock_hundredths = start}, dir);
        const nlohmann::json state = nlohmann::json::parse(test::ReadFile(dir / "first.json"));
        std::array<int, kDrawCount> draws{};
        for (int i = 0; i < kDrawCount; ++i) draws[i] = state["draws"][i];
        int64_t pressed_us = -1;
        for (const nlohmann::json& event : run.trace)
            if (event.value("input", "") == "key S") pressed_us = event["t_us"];
        ASSERT_GE(pressed_us, 0);
        std::set<int> lows;
        for (int64_t t = pressed_us / 10'000; t <= state["t_us"].get<int64_t>() / 10'000; ++t)
            for (int low = 0; low < kLowBytes; ++low)
                if (OwnDraw(SeedAt((start + t) % kHundredthsPerDay), static_cast<uint8_t>(low)).numbers == draws)
                    lows.insert(low);
        EXPECT_EQ(lows, std::set<int>{0}) << start;
    }
}

// The same odds by another route, written apart from the game: the seed from the bits of the
// single that Timer gives, the generator and the product by 80 in plain arithmetic, every
// starting state drawn on its own, a repeated number drawn again from the same seed; and the
// chain of the low byte solved by elimination, not by the game's squaring.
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
    std::vector<std::vector<std::vector<uint64_t>>> hits;  // by pick set, by starting low byte, by hits
    std::vector<std::vector<uint64_t>> next = std::vector<std::vector<uint64_t>>(256, std::vector<uint64_t>(256));
};

Enumerated EnumerateApart(const std::vector<std::vector<int>>& pick_sets) {
    Enumerated e;
    for (int64_t h = 0; h < 8'640'000; ++h) ++e.weights[SeedOfSingle(static_cast<float>(h) / 100.0f)];
    for (const std::vector<int>& picks : pick_sets)
        e.hits.emplace_back(256, std::vector<uint64_t>(picks.size() + 1));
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
            e.next[low][s & 0xFFu] += e.weights[seed];
            for (std::size_t set = 0; set < pick_sets.size(); ++set) {
                int hits = 0;
                for (int n : pick_sets[set]) hits += drawn[n];
                e.hits[set][low][hits] += e.weights[seed];
            }
        }
    }
    return e;
}

// The low bytes that every low byte the chain reaches reaches back: its closed classes.
struct ChainShape {
    std::vector<int> closed;         // the one closed class, in rising order
    std::vector<int> never_entered;  // low bytes that no draw leaves
    int period = 0;
};

ChainShape ShapeOf(const std::vector<std::vector<uint64_t>>& next) {
    std::vector<std::vector<bool>> reaches(256, std::vector<bool>(256));
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) reaches[i][j] = next[i][j] != 0;
    for (int k = 0; k < 256; ++k)
        for (int i = 0; i < 256; ++i)
            if (reaches[i][k])
                for (int j = 0; j < 256; ++j) reaches[i][j] = reaches[i][j] || reaches[k][j];
    ChainShape shape;
    for (int i = 0; i < 256; ++i) {
        bool closed = reaches[i][i];
        for (int j = 0; j < 256; ++j) closed = closed && (!reaches[i][j] || reaches[j][i]);
        if (closed) shape.closed.push_back(i);
        bool entered = false;
        for (int j = 0; j < 256; ++j) entered = entered || next[j][i] != 0;
        if (!entered) shape.never_entered.push_back(i);
    }
    // Every closed low byte reaches every other: one class.
    for (int i : shape.closed)
        for (int j : shape.closed) EXPECT_TRUE(reaches[i][j]) << i << " " << j;
    // The period: the greatest common divisor of the differences of path lengths from one
    // low byte to another, by a breadth-first walk.
    std::vector<int> level(256, -1);
    std::vector<int> queue = {shape.closed.at(0)};
    level[queue[0]] = 0;
    for (std::size_t q = 0; q < queue.size(); ++q)
        for (int j = 0; j < 256; ++j) {
            if (next[queue[q]][j] == 0) continue;
            if (level[j] < 0) {
                level[j] = level[queue[q]] + 1;
                queue.push_back(j);
            } else {
                shape.period = std::gcd(shape.period, std::abs(level[queue[q]] + 1 - level[j]));
            }
        }
    return shape;
}

// The stationary distribution on the closed class: pi P = pi with the chances adding up to 1,
// by Gaussian elimination with partial pivoting.
std::vector<long double> Stationary(const std::vector<std::vector<uint64_t>>& next, const std::vector<int>& closed) {
    const std::size_t n = closed.size();
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1));
    for (std::size_t r = 0; r < n; ++r) {
        const uint64_t row = std::accumulate(next[closed[r]].begin(), next[closed[r]].end(), uint64_t{0});
        for (std::size_t c = 0; c < n; ++c)  // equation c: sum over r of pi_r P(r, c) - pi_c = 0
            a[c][r] = static_cast<long double>(next[closed[r]][closed[c]]) / row - (r == c ? 1 : 0);
    }
    for (std::size_t c = 0; c <= n; ++c) a[n - 1][c] = 1;  // one equation for the sum instead
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const long double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
        }
    }
    std::vector<long double> pi(256);
    for (std::size_t r = 0; r < n; ++r) pi[closed[r]] = a[r][n] / a[r][r];
    return pi;
}

TEST(OwnDraw, AgreesWithAnEnumerationWrittenApart) {
    const std::vector<std::vector<int>> pick_sets = {
        {5, 17, 23, 34}, {1, 2, 3, 4, 5, 6, 7}, {3, 9, 14, 27, 38, 44, 52, 61, 70, 79}};
    const Enumerated apart = EnumerateApart(pick_sets);
    EXPECT_EQ(SeedWeightsOfTheDay(), apart.weights);

    // One closed class, the first game's low byte in it, and no period: one long run,
    // whatever the start. Three low bytes are never left by any draw.
    const ChainShape shape = ShapeOf(apart.next);
    EXPECT_EQ(shape.closed.size(), 253u);
    EXPECT_EQ(shape.never_entered, (std::vector<int>{156, 174, 240}));
    EXPECT_EQ(shape.closed.size() + shape.never_entered.size(), 256u);
    EXPECT_EQ(shape.period, 1);
    const std::vector<long double> pi = Stationary(apart.next, shape.closed);

    for (std::size_t set = 0; set < pick_sets.size(); ++set) {
        const PicksOdds odds = OddsForPicks(pick_sets[set]);
        ASSERT_EQ(odds.by_hits.size(), pick_sets[set].size() + 1);
        unsigned __int128 paid = 0;
        long double later_paid = 0;
        for (std::size_t h = 0; h < odds.by_hits.size(); ++h) {
            const CatchOdds& c = odds.by_hits[h];
            EXPECT_EQ(c.first_game, Reduced(apart.hits[set][0][h], 8'640'000)) << set << ": " << h;
            long double later = 0;
            for (int low = 0; low < 256; ++low) later += pi[low] * apart.hits[set][low][h];
            later /= 8'640'000;
            EXPECT_NEAR(c.long_play, static_cast<double>(later), 1e-9) << set << ": " << h;
            EXPECT_EQ(c.long_play == 0, later == 0) << set << ": " << h;
            paid += static_cast<unsigned __int128>(c.multiplier) * apart.hits[set][0][h];
            later_paid += c.multiplier * later;
        }
        EXPECT_EQ(odds.first_game_return, Reduced(paid, 8'640'000)) << set;
        EXPECT_NEAR(odds.long_play_return, static_cast<double>(later_paid), 1e-9) << set;
    }
}

// Long play from chains made up for the purpose: one that settles at once, one that settles
// slowly round the cycle of the low bytes, and two that never settle, where long play has no
// one figure to give.
TEST(OwnDraw, LongPlaySettlesOnlyWhereTheChainHasOneLongRun) {
    using Chain = std::vector<std::array<uint64_t, kLowBytes>>;
    Chain alike(kLowBytes), creeping(kLowBytes), rotating(kLowBytes), standing(kLowBytes);
    for (int i = 0; i < kLowBytes; ++i) {
        for (int j = 0; j < kLowBytes; ++j) alike[i][j] = static_cast<uint64_t>(j + 1);
        creeping[i][i] = creeping[i][(i + 1) % kLowBytes] = 1;  // stays or moves on, alike
        rotating[i][(i + 1) % kLowBytes] = 1;                   // period 256
        standing[i][i] = 1;                                     // 256 closed classes
    }
    const LongPlay at_once = LongPlayOf(alike, 7);
    EXPECT_EQ(at_once.games, 1);
    EXPECT_NEAR(at_once.chances[255], 256.0 / (256 * 257 / 2), 1e-15);
    const LongPlay slowly = LongPlayOf(creeping, 0);
    EXPECT_GT(slowly.games, 1024);
    EXPECT_LE(slowly.spread, kLongPlayTolerance);
    for (int low = 0; low < kLowBytes; ++low) {
        EXPECT_NEAR(slowly.chances[low], 1.0 / kLowBytes, 1e-12) << low;
        EXPECT_TRUE(slowly.reached[low]) << low;
    }
    EXPECT_THROW(LongPlayOf(rotating, 0), std::logic_error);
    EXPECT_THROW(LongPlayOf(standing, 0), std::logic_error);
}

// The figures that docs/odds.md and the README give.
TEST(OwnDraw, GivesTheFiguresTheDocsShow) {
    const PicksOdds four = OddsForPicks(std::vector<int>{5, 17, 23, 34});
    EXPECT_EQ(four.by_hits[4].first_game.numerator, 0u);
    EXPECT_NEAR(four.by_hits[4].long_play, 0.00131481, 5e-9);
    EXPECT_NEAR(four.ideal_return.Value(), 0.861354, 5e-7);
    EXPECT_EQ(four.first_game_return, (Fraction{506329, 960000}));  // 52.7426 %
    EXPECT_NEAR(four.long_play_return, 0.709294, 5e-7);
    const PicksOdds seven = OddsForPicks(std::vector<int>{1, 2, 3, 4, 5, 6, 7});
    EXPECT_NEAR(seven.ideal_return.Value(), 0.882362, 5e-7);
    EXPECT_NEAR(seven.first_game_return.Value(), 0.344323, 5e-7);
    EXPECT_NEAR(seven.long_play_return, 0.830729, 5e-7);
}

}  // namespace
}  // namespace keno
