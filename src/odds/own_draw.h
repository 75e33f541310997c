#pragma once
// The game's own draw as a function of the generator's state when a draw starts, run from
// every one of those states: the 16-bit seed that Timer gives and the low byte the generator
// carries from before. It draws exactly as DrawNumbers does, the clock standing still. It
// rests on one premise: nothing but DrawNumbers calls Random, and nothing calls it before the
// first draw (tests/generator_guard_test.cpp holds the game to it over a whole session).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "facts/game_facts.h"

namespace keno {

inline constexpr int kSeeds = 1 << 16;    // the seeds SeedRandom(Timer) can set
inline constexpr int kLowBytes = 1 << 8;  // the low bytes the generator carries

// The seed that SeedRandom(Timer) sets `hundredths` after midnight: the middle 16 bits of the
// generator's state.
uint16_t SeedAt(int64_t hundredths);

// How many of the day's hundredths set each seed: kSeeds entries, adding up to kHundredthsPerDay.
std::vector<uint32_t> SeedWeightsOfTheDay();

// The low byte of the generator's starting state: the first game of a session draws from it,
// since nothing calls Random before the first draw.
uint8_t StartingLowByte();

// A draw that starts with `seed` set and `low` as the low byte, while the clock stands still:
// its 20 numbers in drawing order, and the generator calls it makes, one per number and one
// per repeat, each moving the low byte one step on for the next draw.
struct OneDraw {
    std::array<int, kDrawCount> numbers;
    int calls;
    bool operator==(const OneDraw&) const = default;
};
OneDraw OwnDraw(uint16_t seed, uint8_t low);

// Called now and then with the part of the work done, from 0 to 1 (1 last).
using Progress = std::function<void(double done)>;

// The draws from every starting state, gathered by the low byte they start from, every state
// (seed, low byte) weighing weights[seed].
struct OwnDrawByLowByte {
    // [low][h]: the weight of the states with that low byte whose draw has h hits among the
    // picks (h from 0 to picks.size()).
    std::vector<std::vector<uint64_t>> hits;
    // [low][next]: the weight of the states with that low byte whose draw leaves `next` as
    // the low byte, where the next game's draw starts. Each number drawn moves the low byte
    // one step along a walk that is the same under every seed, so where a draw leaves it
    // depends on how many numbers it drew, repeats included. The picks play no part.
    std::vector<std::array<uint64_t, kLowBytes>> next;
};

// `weights` has kSeeds entries; 1 to 10 picks, or none.
OwnDrawByLowByte OwnDrawFromEveryState(std::span<const int> picks, std::span<const uint32_t> weights,
                                       const Progress& progress = {});

// [low][n]: the weight of the states with that low byte whose draw holds the number n (1 to
// 80; column 0 stays 0), every state (seed, low byte) weighing weights[seed]; all 80 numbers
// in one pass over the states. `weights` has kSeeds entries.
std::vector<std::array<uint64_t, kBoardNumbers + 1>> NumbersFromEveryState(std::span<const uint32_t> weights,
                                                                          const Progress& progress = {});

}  // namespace keno
