/*
 * Makes a pause by playing a tone above hearing through Tone.
 */
#include "board/sounds.h"

#include "platform/platform.h"

namespace keno {

void Pause(double ticks) { Tone(kSilentHz, ticks); }

}  // namespace keno
