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
    // How many numbers Next has given: the tests hold the game's draws to the odds' model by it.
    uint64_t Calls() const { return calls_; }

private:
    uint32_t state_ = 327680;
    uint64_t calls_ = 0;
};

}  // namespace keno
