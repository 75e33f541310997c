// The time of day the desktop and the browser read at the start of a run, from the local time:
// every second of the day, a leap second at its end included, falls within the day.
#include <gtest/gtest.h>

#include "platform/day_clock.h"
#include "platform/host/system_clock.h"

namespace keno {
namespace {

std::tm At(int hour, int minute, int second) {
    std::tm local{};
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

TEST(SystemClock, EverySecondOfTheDayIsWithinTheDay) {
    EXPECT_EQ(HundredthsOfDay(At(0, 0, 0), 0), 0);
    EXPECT_EQ(HundredthsOfDay(At(12, 0, 0), 0), 4'320'000);
    EXPECT_EQ(HundredthsOfDay(At(23, 59, 59), 99), kHundredthsPerDay - 1);
    // A leap second reads as the second before it, to its last hundredth.
    EXPECT_EQ(HundredthsOfDay(At(23, 59, 60), 0), kHundredthsPerDay - 100);
    EXPECT_EQ(HundredthsOfDay(At(23, 59, 60), 99), kHundredthsPerDay - 1);
    EXPECT_EQ(HundredthsOfDay(At(11, 59, 60), 50), 4'319'950);
}

}  // namespace
}  // namespace keno
