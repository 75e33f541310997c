#pragma once
// Tones that pace the game rather than sound: a 30000 Hz tone lies above hearing, and since
// every tone waits for the one before it to end, a run of them paces the game as audible
// ones do.

namespace keno {

inline constexpr int kSilentHz = 30000;

// An inaudible tone of `ticks` clock ticks.
void Pause(double ticks);

}  // namespace keno
