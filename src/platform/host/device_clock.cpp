#include "platform/host/device_clock.h"

#include <cmath>
#include <numbers>

namespace keno {
namespace {

// The loop's bandwidth: slow enough to smooth the scheduling jitter of single requests; wider
// for the first second of a device never measured, so that it learns the rate quickly.
constexpr double kBandwidthHz = 1.0;
constexpr double kLearningBandwidthHz = 4.0;
constexpr int kLearningRequests = 100;
// A request this far from where the loop expects it means the device stalled: start afresh.
constexpr double kResyncUs = 50'000;

}  // namespace

DeviceClock::DeviceClock(int period, double samples_per_us)
    : period_(period), period_us_(period / samples_per_us) {}

void DeviceClock::Request(int64_t position, int64_t now_us) {
    const double now = static_cast<double>(now_us);
    const double expected = request_us_ + period_us_;
    if (!locked_ || position != position_ + static_cast<int64_t>(period_) || std::abs(now - expected) > kResyncUs) {
        request_us_ = now;
        position_ = position;
        locked_ = true;
        return;
    }
    // A second-order loop: the error moves the time at once and the period slowly.
    const double bandwidth = learnt_ < kLearningRequests ? kLearningBandwidthHz : kBandwidthHz;
    ++learnt_;
    const double omega = 2 * std::numbers::pi * bandwidth * period_us_ * 1e-6;
    const double error = now - expected;
    request_us_ = expected + std::numbers::sqrt2 * omega * error;
    period_us_ += omega * omega * error;
    position_ = position;
}

double DeviceClock::SampleAt(int64_t t_us) const {
    return static_cast<double>(position_) + (static_cast<double>(t_us) - request_us_) * Rate();
}

}  // namespace keno
