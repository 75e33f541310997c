#pragma once
// The game's own draw as a session plays it, from the odds model: the chance of each low byte
// starting a game, one game after another from the first, what a game with given picks catches
// from those low bytes, and the chance of each number in long play. The chain of the low byte
// is the same for every pick set, so it is worked out once; each pick set's catches once too.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "odds/own_draw.h"

namespace keno {

// The chance that a game starts from each low byte.
using LowByteChances = std::array<double, kLowBytes>;

// [low][h]: the weight of the states with that low byte whose draw catches h of a pick set;
// every low byte's weights add up to the day's hundredths.
using CatchWeights = std::vector<std::vector<uint64_t>>;

class SessionOdds {
public:
    // The day's seed weights, the chain of the low byte and where it settles, and what each
    // low byte draws of every number: a fraction of a second.
    SessionOdds();

    // The first game of a session starts from the generator's starting low byte.
    static LowByteChances FirstGame();
    // The game after one that starts from `chances`: one step of the chain.
    LowByteChances NextGame(const LowByteChances& chances) const;

    // The catch weights of `picks` (0 to 10 numbers, in any order; one off the board never
    // hits): worked out at the first call for each pick set, a tenth of a second, and kept.
    const CatchWeights& Catches(std::span<const int> picks);
    // The chance of each catch, from 0 hits to every pick, of a game that starts from `chances`.
    static std::vector<double> CatchChances(const CatchWeights& weights, const LowByteChances& chances);

    // The chance that one game late in a session draws each number, [n] for n from 1 to 80.
    const std::array<double, kBoardNumbers + 1>& NumbersInLongPlay() const { return numbers_in_long_play_; }

private:
    std::vector<uint32_t> seed_weights_;
    std::vector<double> chain_;  // [low * kLowBytes + next]: each row adds up to 1
    std::array<double, kBoardNumbers + 1> numbers_in_long_play_{};
    std::map<std::vector<int>, CatchWeights> catches_;  // by the pick set in rising order
};

}  // namespace keno
