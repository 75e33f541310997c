#include "platform/random.h"

#include <bit>

namespace keno {

float RandomGenerator::Next() {
    state_ = static_cast<uint32_t>((uint64_t{state_} * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(state_) / 16777216.0f;
}

// Bits 0..7 of the state survive, so reseeding with the same value still moves on.
void RandomGenerator::Seed(double x) {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t mix = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFFu);
    state_ = (state_ & 0xFFu) | (mix << 8);
}

}  // namespace keno
