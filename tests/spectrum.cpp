/*
 * Weighs a stretch of samples with a window, correlates it with one rotating unit vector for each
 * frequency bin, and compares the strongest bin away from the odd harmonics with the strongest
 * near the fundamental. Peak and RMS come straight from the samples, with 32768 as full scale. The
 * functions share no state, and the caller must keep `from + count` within the samples.
 */
#include "spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace keno::test {
namespace {

constexpr double kRate = 48'000;
// Must be wider than the window's main lobe: at 9600 samples a bin is 5 Hz, so 4 bins reach 20 Hz.
constexpr double kGuardHz = 50;

// A 4-term Blackman-Harris window: side lobes 92 dB down, main lobe +-4 bins wide.
std::vector<double> Windowed(const std::vector<int16_t>& samples, std::size_t from, std::size_t count) {
    std::vector<double> x(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double a = 2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count - 1);
        const double w = 0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
        x[n] = samples[from + n] * w;
    }
    return x;
}

}  // namespace

double WorstOffHarmonicDb(const std::vector<int16_t>& samples, std::size_t from, std::size_t count, double hz) {
    const std::vector<double> x = Windowed(samples, from, count);
    const double bin_hz = kRate / static_cast<double>(count);
    std::vector<double> magnitude(count / 2);
    for (std::size_t k = 0; k < magnitude.size(); ++k) {
        // The bin's rotation, advanced by multiplication and renormalised now and then.
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k) / count);
        std::complex<double> turn = 1, sum = 0;
        for (std::size_t n = 0; n < count; ++n) {
            sum += x[n] * turn;
            turn *= step;
            // Rounding slowly changes the length of `turn`; dividing by it keeps late samples from
            // being weighted differently.
            if (n % 256 == 255) turn /= std::abs(turn);
        }
        magnitude[k] = std::abs(sum);
    }
    double fundamental = 0, worst = 0;
    for (std::size_t k = 0; k < magnitude.size(); ++k) {
        const double f = static_cast<double>(k) * bin_hz;
        // The odd multiple nearest to `f`: at 550 Hz, 1000 Hz gives 1 and 1700 Hz gives 3.
        const double odd = 2 * std::round((f / hz - 1) / 2) + 1;
        if (std::abs(f - hz) <= kGuardHz) fundamental = std::max(fundamental, magnitude[k]);
        else if (std::abs(f - odd * hz) > kGuardHz) worst = std::max(worst, magnitude[k]);
    }
    // The floor keeps the logarithm finite when no bin counted as off-harmonic.
    return 20 * std::log10(std::max(worst, 1e-300) / fundamental);
}

double PeakDbfs(const std::vector<int16_t>& samples, std::size_t from, std::size_t count) {
    int peak = 0;
    // Widened to int first, so that -32768 has an absolute value.
    for (std::size_t i = from; i < from + count; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return 20 * std::log10(peak / 32768.0);
}

double Rms(const std::vector<int16_t>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

}  // namespace keno::test
