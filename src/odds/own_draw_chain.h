#pragma once
// Long play: games one after another in one session, each draw starting from the low byte the
// draw before it left. One game's draw makes a Markov chain of the low byte (the `next` of
// OwnDrawByLowByte); long play is where that chain settles, from the first game's low byte.
#include <array>
#include <cstdint>
#include <span>

#include "odds/own_draw.h"

namespace keno {

// How far from the settled distribution long play's may be at most: summed over the low bytes.
inline constexpr double kLongPlayTolerance = 1e-12;

struct LongPlay {
    // The chance that a game late in a session starts from each low byte.
    std::array<double, kLowBytes> chances{};
    // Whether any game of a session can start from each low byte: those the chain reaches
    // from the first game's, found from the weights, so exactly.
    std::array<bool, kLowBytes> reached{};
    // `chances` is the distribution of the low byte after this many games (a power of 2).
    int64_t games = 0;
    // After that many games the distributions from every starting low byte lie within this
    // of each other, summed over the low bytes, and so within it of the settled one.
    double spread = 0;
};

// From the chain's weights, [low][next] (no row all 0), and the first game's low byte. Throws
// std::logic_error if the chain never settles within kLongPlayTolerance, as it would if it
// were periodic or had more than one closed class.
LongPlay LongPlayOf(std::span<const std::array<uint64_t, kLowBytes>> next, uint8_t first);

}  // namespace keno
