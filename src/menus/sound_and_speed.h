#pragma once
// The sound switch and the speed step: the two settings that shape how the game sounds and
// how fast its animations run.
#include <cstdint>

namespace keno {

// Departure: Slower never takes speed past this ceiling, the largest tick count whose step
// product speed x 3 still fits in 16 bits (Tone takes up to 65535 ticks), so that Slower
// after Slower never overflows it. At the ceiling Slower plays its tone and keeps the speed.
inline constexpr int16_t kMaxSpeed = 10922;

// Slower: speed x 3 / 2, to the nearest, an exact half to the even neighbour; at most kMaxSpeed.
int16_t SlowerSpeed(int16_t speed);
// Faster: speed x 2 / 3, to the nearest (never an exact half), so never below 1.
int16_t FasterSpeed(int16_t speed);

// The kAcknowledgeHz (650 Hz) tick that acknowledges Sound, Slower and Faster, with the sound on or off.
void AcknowledgeTone();

// Switches the sound on or off and prints the help about the speed boxes into the top box;
// the menu bar is blanked, for the main menu to show again.  Writes: sound_off, center_text.
void ToggleSound();

}  // namespace keno
