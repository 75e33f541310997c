#pragma once
// The real clocks of the desktop backends: microseconds since the run started on the steady
// clock, and the time of day the run started at.
#include <chrono>
#include <cstdint>
#include <ctime>

namespace keno {

// Hundredths of a second after midnight at the local time `local` and `centis` hundredths.
// Departure: a leap second (23:59:60) reads as 23:59:59, so that the time stays within the day
// and a recording made then is one its reader takes.
int64_t HundredthsOfDay(const std::tm& local, int64_t centis);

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
