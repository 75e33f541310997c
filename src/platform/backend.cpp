/*
 * Holds the core's links without owning them and derives the wrapped time of day.
 */
#include "platform/backend.h"

#include "platform/day_clock.h"

namespace keno {

void Backend::Attach(InputSink& input, const CoreView& core) {
    input_ = &input;
    core_ = &core;
}

int64_t Backend::ClockHundredths() { return (StartHundredths() + NowMicros() / 10'000) % kHundredthsPerDay; }

}  // namespace keno
