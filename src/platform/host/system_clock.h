#pragma once
// The real clocks of the desktop backends: microseconds since the run started on the steady
// clock, and the time of day the run started at.
#include <chrono>
#include <cstdint>

namespace keno {

class RunClock {
public:
    RunClock();
    int64_t NowMicros() const;
    // Hundredths of a second after local midnight at the start of the run.
    int64_t StartHundredths() const { return start_hundredths_; }

private:
    std::chrono::steady_clock::time_point start_;
    int64_t start_hundredths_;
};

}  // namespace keno
