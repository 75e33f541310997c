/*
 * Ties the tone chain to the wave: Place gets a tone's samples from the chain and queues the
 * audible ones, and the last sound time kept here decides when an idle device stops.
 */
#include "platform/host/tone_device.h"

#include <algorithm>

#include "platform/backend.h"

namespace keno {

ToneDevice::Tone ToneDevice::Alert(int64_t start_us) { return {kAlertHz, start_us, start_us + kAlertMicros}; }

ToneDevice::ToneDevice(int volume, ToneChain::Ends ends, Feed feed)
    : volume_(std::clamp(volume, 0, 100)),
      feed_(feed),
      wave_(SquareWave::kFullPeak * volume_ / 100.0),
      chain_(ends) {}

void ToneDevice::Opened(int64_t now_us) {
    chain_.Break();
    Resumed(now_us);
}

void ToneDevice::Resumed(int64_t now_us) {
    running_ = true;
    last_sound_us_ = now_us;
}

ToneChain::Placed ToneDevice::Place(const Tone& tone, const ToneChain::Device& device) {
    const ToneChain::Placed placed = chain_.Place(tone.start_us, tone.end_us, device);
    // An idle wave skips silence by raising the offset: with the wave at 500 and a tone at 2000,
    // it becomes 1500 and the tone is queued at 500.
    if (feed_ == Feed::Push && wave_.Idle()) offset_ = std::max(offset_, placed.start - wave_.Position());
    if (Audible(tone.hz) && placed.end > placed.start)
        wave_.Add({placed.start - offset_, placed.end - offset_, tone.hz});
    return placed;
}

void ToneDevice::NoteSound(int64_t now_us) {
    if (!wave_.Idle()) last_sound_us_ = now_us;
}

}  // namespace keno
