#pragma once
// Where the steady clock falls on the sound device's own timeline. The device asks for a
// buffer whenever it has played one, so the moments of its requests, filtered by a delay-locked
// loop, give the sample it plays at any steady time; the loop follows the device's real rate,
// which may be some per cent off its nominal one, and ignores the jitter of single requests.
#include <cstdint>

namespace keno {

class DeviceClock {
public:
    // `period`: the samples of one request; `samples_per_us`: the nominal rate.
    DeviceClock(int period, double samples_per_us);

    // The device asks, at steady time now_us, for the samples from `position` on.
    void Request(int64_t position, int64_t now_us);
    // Forgets where the device was (it stops or starts); keeps the rate it has learnt.
    void Restart() { locked_ = false; }
    bool Locked() const { return locked_; }
    // The sample whose request falls at steady time t_us (to be called when Locked()).
    double SampleAt(int64_t t_us) const;
    // The device's samples per microsecond of the steady clock, as measured.
    double Rate() const { return period_ / period_us_; }

private:
    double period_;
    double period_us_;   // the filtered time between requests
    double request_us_ = 0;  // the filtered time of the last request
    int64_t position_ = 0;
    bool locked_ = false;
    int learnt_ = 0;  // requests the rate has been measured over
};

}  // namespace keno
