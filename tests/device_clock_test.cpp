// The sound device's clock against the steady one: it learns a device's real rate from the
// moments of its requests, ignores their jitter, and starts afresh after a stall.
#include "platform/host/device_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace keno {
namespace {

constexpr int kPeriod = 512;
constexpr double kNominal = 0.048;  // samples per microsecond

struct DeviceCase {
    const char* name;
    double rate_error;  // the device's real rate against its nominal one
    double jitter_us;   // how late a request may come after the device's moment
};

class DeviceClockTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceClockTest, FollowsTheDevicesRealRateThroughTheJitterOfItsRequests) {
    const DeviceCase& device = GetParam();
    const double rate = kNominal * (1 + device.rate_error);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> late(0, device.jitter_us);
    DeviceClock clock(kPeriod, kNominal);
    int64_t position = 0;
    const auto true_us = [&](int64_t sample) { return 1'000'000 + sample / rate; };
    for (; position < 48'000 * 4; position += kPeriod)
        clock.Request(position, std::llround(true_us(position) + late(random)));
    ASSERT_TRUE(clock.Locked());
    EXPECT_NEAR(clock.Rate(), rate, rate * 0.002);
    // Where the device will be a second on, within 2 ms (the mean lateness aside).
    const int64_t later = position + 48'000;
    const double offset = device.jitter_us / 2 * rate;
    EXPECT_NEAR(clock.SampleAt(std::llround(true_us(later))) + offset, static_cast<double>(later), 96.0);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceClockTest,
                         testing::Values(DeviceCase{"Exact", 0, 0}, DeviceCase{"SixPerCentFast", 0.06, 0},
                                         DeviceCase{"FivePerCentSlowAndJittery", -0.05, 3'000},
                                         DeviceCase{"FastAndJittery", 0.046, 5'000}),
                         [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST(DeviceClock, StartsAfreshAfterAStallOrARestartButKeepsTheRateItLearnt) {
    const double rate = kNominal * 1.05;
    DeviceClock clock(kPeriod, kNominal);
    EXPECT_FALSE(clock.Locked());
    int64_t position = 0;
    for (; position < 48'000 * 3; position += kPeriod) clock.Request(position, std::llround(position / rate));
    const double learnt = clock.Rate();
    // The device stalls for 200 ms: the next request is where it now is.
    const int64_t stalled_us = std::llround(position / rate) + 200'000;
    clock.Request(position, stalled_us);
    EXPECT_NEAR(clock.SampleAt(stalled_us), static_cast<double>(position), 1.0);
    clock.Restart();
    EXPECT_FALSE(clock.Locked());
    clock.Request(0, 10'000'000);
    EXPECT_TRUE(clock.Locked());
    EXPECT_DOUBLE_EQ(clock.Rate(), learnt);
    EXPECT_NEAR(clock.SampleAt(10'000'000), 0.0, 1e-6);
}

}  // namespace
}  // namespace keno
