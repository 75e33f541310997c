/*
 * Turns a tone's span on the game's clock into device samples, joined to the tone before it or
 * starting a new run.
 */
#include "platform/host/tone_chain.h"

#include <algorithm>
#include <cmath>

namespace keno {

ToneChain::Placed ToneChain::Place(int64_t start_us, int64_t end_us, const Device& device) {
    int64_t start = end_sample_;
    if (start_us != end_us_ || end_sample_ < device.earliest) {
        start = std::max({device.start, device.earliest, end_sample_});
        shift_ = start - device.start;
    }
    const int64_t length = std::llround(static_cast<double>(end_us - start_us) * device.rate);
    int64_t end = start + length;
    // A 1600-sample tone's end moves by at most 100 samples; adding shift_ keeps a run that
    // started late from being pulled back.
    if (ends_ == Ends::TowardsClock) end += std::clamp(device.end + shift_ - end, -length / 16, length / 16);
    end_us_ = end_us;
    end_sample_ = end;
    return {start, end};
}

}  // namespace keno
