/*
 * The constructor reads two clocks: the wall clock, for the local time of day the run began, and
 * the steady clock, as the zero for elapsed microseconds. Setting the system time later moves
 * neither.
 */
#include "platform/host/system_clock.h"

#include <algorithm>
#include <ctime>

namespace keno {
namespace {

int64_t HundredthsSinceMidnight(std::chrono::system_clock::time_point wall) {
    // Rounding down rather than towards zero keeps the remainder from 0 to 999 ms, so the
    // hundredths stay below 100.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(wall);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return HundredthsOfDay(local, std::chrono::duration_cast<std::chrono::milliseconds>(wall - seconds).count() / 10);
}

}  // namespace

int64_t HundredthsOfDay(const std::tm& local, int64_t centis) {
    return (local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59)) * int64_t{100} + centis;
}

RunClock::RunClock()
    : start_(std::chrono::steady_clock::now()),
      start_hundredths_(HundredthsSinceMidnight(std::chrono::system_clock::now())) {}

int64_t RunClock::NowMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace keno
