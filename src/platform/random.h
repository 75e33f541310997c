#pragma once
// The random generator: a 24-bit linear congruential state, reseeded from a double whose
// upper bits replace the middle 16 bits of the state.
#include <cstdint>

namespace keno {

class RandomGenerator {
public:
    float Next();
    void Seed(double x);
    uint32_t State() const { return state_; }

private:
    uint32_t state_ = 327680;
};

}  // namespace keno
