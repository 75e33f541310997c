#pragma once
// Measures on a stretch of 16-bit samples at 48 kHz: the strongest component of a square wave's
// spectrum that is not one of its odd harmonics (that is, aliasing or noise), and levels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace keno::test {

// dB relative to the fundamental `hz` of the strongest spectral component of samples
// [from, from + count) that lies more than 50 Hz from every odd harmonic of `hz`.
double WorstOffHarmonicDb(const std::vector<int16_t>& samples, std::size_t from, std::size_t count, double hz);
// The largest absolute sample of [from, from + count), in dB below full scale.
double PeakDbfs(const std::vector<int16_t>& samples, std::size_t from, std::size_t count);
// The RMS of [from, from + count), as a fraction of full scale.
double Rms(const std::vector<int16_t>& samples, std::size_t from, std::size_t count);

}  // namespace keno::test
