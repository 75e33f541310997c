#include "platform/host/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace keno {
namespace {

// The step filter: a Kaiser-windowed sinc cut off at 21 kHz, 48 taps, at least 90 dB down
// from 24 kHz on, tabled at kPhases sub-sample offsets (linear in between).
constexpr int kTaps = 2 * SquareWave::kDelaySamples;
constexpr int kPhases = 128;
constexpr double kCutoff = 21'000.0 / SquareWave::kSampleRate;  // cycles per sample
constexpr double kKaiserBeta = 8.96;
constexpr double kRampStep = 1.0 / 96;  // 2 ms attack and release
// How far the band-limited wave overshoots its level next to an edge (as sampled, over the
// game's range of tones), so that `peak` is what the samples reach.
constexpr double kOvershoot = 1.2;

using Kernel = std::vector<std::array<double, kTaps>>;

// The modified Bessel function I0 of the Kaiser window, by its power series (the browser's
// standard library has no std::cyl_bessel_i); for the window's arguments, up to 9, the terms
// fall below a double's precision within 40.
double BesselI0(double x) {
    const double q = x * x / 4;
    double term = 1, sum = 1;
    for (int k = 1; k < 40 && term > sum * 1e-17; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// kernel[p][i]: the share of a step at p / kPhases of a sample that lands on the i-th sample
// after it; each row sums to 1, so the wave settles exactly on its new level.
const Kernel& StepKernel() {
    static const Kernel kernel = [] {
        Kernel k(kPhases + 1);
        const double half = SquareWave::kDelaySamples;
        for (int p = 0; p <= kPhases; ++p) {
            double sum = 0;
            for (int i = 0; i < kTaps; ++i) {
                const double x = i + 1 - static_cast<double>(p) / kPhases - half;
                const double r = x / half;
                const double window = std::abs(r) >= 1 ? 0
                                                       : BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / BesselI0(kKaiserBeta);
                const double arg = 2 * kCutoff * x;
                const double sinc = arg == 0 ? 1 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
                k[p][i] = window * sinc;
                sum += k[p][i];
            }
            for (double& v : k[p]) v /= sum;
        }
        return k;
    }();
    return kernel;
}

}  // namespace

std::size_t SquareWave::Slot(int64_t sample) { return static_cast<std::size_t>(static_cast<uint64_t>(sample) & (kRing - 1)); }

SquareWave::SquareWave(double peak) : amplitude_(peak / kOvershoot) { StepKernel(); }

bool SquareWave::Idle() const { return spans_.empty() && silent_ >= kRing; }

void SquareWave::Render(int16_t* out, int count) {
    for (int i = 0; i < count; ++i, ++position_) {
        const std::size_t slot = Slot(position_);
        level_ += steps_[slot];
        steps_[slot] = 0;
        const double gain = Envelope();
        // The edges lag by kDelaySamples, so the envelope is applied as late.
        gains_[slot] = gain;
        const double delayed = gains_[Slot(position_ - kDelaySamples)];
        out[i] = static_cast<int16_t>(std::lround(std::clamp(amplitude_ * level_ * delayed, -32767.0, 32767.0)));
        Advance(gain);
    }
}

// The envelope at Position(): up while a tone sounds, down otherwise.
double SquareWave::Envelope() {
    while (!spans_.empty() && spans_.front().end <= position_) spans_.pop_front();
    const bool on = !spans_.empty() && spans_.front().start <= position_;
    if (on) hz_ = spans_.front().hz;
    gain_ = on ? std::min(1.0, gain_ + kRampStep) : std::max(0.0, gain_ - kRampStep);
    silent_ = gain_ > 0 ? 0 : silent_ + 1;
    return gain_;
}

// Moves the wave on by one sample; an edge on the way becomes a step.
void SquareWave::Advance(double gain) {
    if (gain == 0) return;  // the wave holds still in silence and goes on where it stopped
    const double step = static_cast<double>(hz_) / kSampleRate;
    const double before = phase_;
    phase_ += step;
    if (before < 0.5 && phase_ >= 0.5) AddStep(-2, (0.5 - before) / step);
    if (phase_ >= 1) {
        phase_ -= 1;
        AddStep(2, (1 - before) / step);
    }
}

void SquareWave::AddStep(double height, double fraction) {
    const double p = std::clamp(fraction, 0.0, 1.0) * kPhases;
    const int row = std::min(static_cast<int>(p), kPhases - 1);
    const double mix = p - row;
    const auto& a = StepKernel()[row];
    const auto& b = StepKernel()[row + 1];
    for (int i = 0; i < kTaps; ++i)
        steps_[Slot(position_ + 1 + i)] += height * (a[i] + mix * (b[i] - a[i]));
}

}  // namespace keno
