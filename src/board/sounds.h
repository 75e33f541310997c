#pragma once
// The game's tones by their frequencies, and the tones that pace the game rather than sound:
// a 30000 Hz tone lies above hearing, and since every tone waits for the one before it to
// end, a run of them paces the game as audible ones do.

namespace keno {

inline constexpr int kMissHz = 550;         // a drawn number that is not picked
inline constexpr int kHitHz = 900;          // a drawn number that is picked
inline constexpr int kChargeHz = 450;       // each credit of the bet taken at the start of a game
inline constexpr int kAcknowledgeHz = 650;  // Sound, Slower and Faster
inline constexpr int kCountHz = 850;        // each credit of a win counted out
inline constexpr int kSilentHz = 30000;

// An inaudible tone of `ticks` clock ticks.
void Pause(double ticks);

}  // namespace keno
