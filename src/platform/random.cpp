#include "platform/random.h"

namespace keno {
namespace {

// The bits of a double. __builtin_bit_cast is std::bit_cast's own engine, and the browser
// build's standard library has no std::bit_cast yet.
uint64_t DoubleBits(double x) { return __builtin_bit_cast(uint64_t, x); }

}  // namespace

float RandomGenerator::Next() {
    ++calls_;
    state_ = static_cast<uint32_t>((uint64_t{state_} * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(state_) / 16777216.0f;
}

// Bits 0..7 of the state survive, so reseeding with the same value still moves on.
void RandomGenerator::Seed(double x) {
    const uint64_t bits = DoubleBits(x);
    const uint32_t mix = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFFu);
    state_ = (state_ & 0xFFu) | (mix << 8);
}

}  // namespace keno
