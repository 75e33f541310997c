#include "odds/own_draw.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "draw/play_round.h"
#include "platform/day_clock.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace keno {
namespace {

// A double whose bits 48 to 63 are 0 and 32 to 47 are `seed`: SeedRandom of it sets `seed`.
double SeedValue(uint16_t seed) { return std::bit_cast<double>(uint64_t{seed} << 32); }

// What one seed draws along the walk of the low byte. Inside the draw the clock stands still,
// so every number comes from the same seed, set again before it; only the low byte moves on,
// and the generator takes it through all 256 values before it comes back (its multiplier is
// 1 mod 4 and its increment odd). A draw is the first 20 different numbers from the step of
// its starting low byte on, round the walk.
struct SeedWalk {
    std::array<uint8_t, kLowBytes> number{};   // drawn at each step
    std::array<uint8_t, kLowBytes> low{};      // the low byte at each step, before its number
    std::array<uint8_t, kLowBytes> step_of{};  // the step at which the low byte is each value
};

SeedWalk WalkOf(uint16_t seed) {
    SeedWalk walk;
    const double x = SeedValue(seed);
    RandomGenerator generator;
    for (int step = 0; step < kLowBytes; ++step) {
        walk.low[step] = static_cast<uint8_t>(generator.State() & 0xFFu);
        walk.step_of[walk.low[step]] = static_cast<uint8_t>(step);
        generator.Seed(x);
        walk.number[step] = static_cast<uint8_t>(DrawnNumber(generator.Next()));
    }
    return walk;
}

[[noreturn]] void NoWholeDraw(uint16_t seed) {
    throw std::logic_error("seed " + std::to_string(seed) + " draws fewer than 20 different numbers");
}

// Every draw along the walk, one from each step. A window of the walk from the start holds
// exactly 20 different numbers and ends at the 20th; moving the start on by one drops one
// number, and the window grows until it holds 20 again. The draw makes one generator call per
// step of its window, so the next draw starts at the window's end. `enters(n, start)` hears a
// number come into the window of `start`, `leaves(n, start)` go out after it, and
// `draw(start, end)` each whole window.
void SweepDraws(uint16_t seed, const SeedWalk& walk, auto enters, auto leaves, auto draw) {
    std::array<int, kBoardNumbers + 1> in_window{};
    int different = 0, end = 0;
    for (int start = 0; start < kLowBytes; ++start) {
        while (different < kDrawCount) {
            if (end - start == kLowBytes) NoWholeDraw(seed);
            const int n = walk.number[end++ % kLowBytes];
            if (in_window[n]++ == 0) {
                ++different;
                enters(n, start);
            }
        }
        draw(start, end);
        const int n = walk.number[start];
        if (--in_window[n] == 0) {
            --different;
            leaves(n, start);
        }
    }
}

// The draw from every step of the walk, added into `all` at `weight`.
void AddDraws(uint16_t seed, uint32_t weight, const SeedWalk& walk, const std::array<bool, kBoardNumbers + 1>& picked,
              OwnDrawByLowByte& all) {
    int hits = 0;
    SweepDraws(
        seed, walk, [&](int n, int) { hits += picked[n]; }, [&](int n, int) { hits -= picked[n]; },
        [&](int start, int end) {
            const uint8_t low = walk.low[start];
            all.hits[low][hits] += weight;
            all.next[low][walk.low[end % kLowBytes]] += weight;
        });
}

}  // namespace

uint16_t SeedAt(int64_t hundredths) {
    RandomGenerator generator;
    generator.Seed(static_cast<double>(TimerAt(hundredths)));
    return static_cast<uint16_t>(generator.State() >> 8);
}

std::vector<uint32_t> SeedWeightsOfTheDay() {
    std::vector<uint32_t> weights(kSeeds);
    for (int64_t h = 0; h < kHundredthsPerDay; ++h) ++weights[SeedAt(h)];
    return weights;
}

uint8_t StartingLowByte() { return static_cast<uint8_t>(RandomGenerator{}.State() & 0xFFu); }

OneDraw OwnDraw(uint16_t seed, uint8_t low) {
    const SeedWalk walk = WalkOf(seed);
    OneDraw draw{{}, 0};
    std::array<bool, kBoardNumbers + 1> drawn{};
    for (int count = 0; count < kDrawCount; ++draw.calls) {
        if (draw.calls == kLowBytes) NoWholeDraw(seed);
        const int n = walk.number[(walk.step_of[low] + draw.calls) % kLowBytes];
        if (!drawn[n]) {
            drawn[n] = true;
            draw.numbers[count++] = n;
        }
    }
    return draw;
}

OwnDrawByLowByte OwnDrawFromEveryState(std::span<const int> picks, std::span<const uint32_t> weights,
                                       const Progress& progress) {
    if (weights.size() != kSeeds) throw std::invalid_argument("one weight for every seed");
    if (picks.size() > kMaxPicks) throw std::invalid_argument("at most 10 picks");
    std::array<bool, kBoardNumbers + 1> picked{};
    for (int n : picks) picked.at(n) = true;
    OwnDrawByLowByte all{std::vector<std::vector<uint64_t>>(kLowBytes, std::vector<uint64_t>(picks.size() + 1)),
                         std::vector<std::array<uint64_t, kLowBytes>>(kLowBytes)};
    for (int seed = 0; seed < kSeeds; ++seed) {
        if (progress && seed % 4096 == 0) progress(static_cast<double>(seed) / kSeeds);
        if (weights[seed] == 0) continue;
        AddDraws(static_cast<uint16_t>(seed), weights[seed], WalkOf(static_cast<uint16_t>(seed)), picked, all);
    }
    if (progress) progress(1);
    return all;
}

std::vector<std::array<uint64_t, kBoardNumbers + 1>> NumbersFromEveryState(std::span<const uint32_t> weights,
                                                                          const Progress& progress) {
    if (weights.size() != kSeeds) throw std::invalid_argument("one weight for every seed");
    // A number stays in the window over a run of starting steps: its weight is added where the
    // run begins and taken off after it ends, and the steps are summed up once at the end. The
    // seed sets only the bits above the low byte, so a step is the same low byte in every
    // seed's walk.
    std::vector<std::array<int64_t, kBoardNumbers + 1>> change(kLowBytes + 1);
    for (int seed = 0; seed < kSeeds; ++seed) {
        if (progress && seed % 4096 == 0) progress(static_cast<double>(seed) / kSeeds);
        const int64_t weight = weights[seed];
        if (weight == 0) continue;
        const uint16_t s = static_cast<uint16_t>(seed);
        SweepDraws(
            s, WalkOf(s), [&](int n, int start) { change[start][n] += weight; },
            [&](int n, int start) { change[start + 1][n] -= weight; }, [](int, int) {});
    }
    const SeedWalk walk = WalkOf(0);
    std::vector<std::array<uint64_t, kBoardNumbers + 1>> drawn(kLowBytes);
    std::array<int64_t, kBoardNumbers + 1> in_window{};
    for (int step = 0; step < kLowBytes; ++step)
        for (int n = 1; n <= kBoardNumbers; ++n) {
            in_window[n] += change[step][n];
            drawn[walk.low[step]][n] = static_cast<uint64_t>(in_window[n]);
        }
    if (progress) progress(1);
    return drawn;
}

}  // namespace keno
