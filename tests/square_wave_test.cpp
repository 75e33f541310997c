// The band-limited square wave of the tones, rendered without a sound device: no aliasing,
// its level, the phase running on across tones, the ramps, and silence costing nothing.
#include "platform/host/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "spectrum.h"

namespace keno {
namespace {

using test::PeakDbfs;
using test::Rms;
using test::WorstOffHarmonicDb;

constexpr double kPeak = SquareWave::kFullPeak;

std::vector<int16_t> Render(SquareWave& wave, int count) {
    std::vector<int16_t> out(static_cast<std::size_t>(count));
    wave.Render(out.data(), count);
    return out;
}

struct ToneCase {
    const char* name;
    int hz;
};

class SquareWaveSpectrum : public testing::TestWithParam<ToneCase> {};

// From the lowest tone to the highest audible one, whole and fractional periods alike (a
// period of a whole number of samples folds its aliases onto its own harmonics).
TEST_P(SquareWaveSpectrum, HasNoAliasingAndPeaksNearMinus12Dbfs) {
    const int hz = GetParam().hz;
    SquareWave wave(kPeak);
    wave.Add({0, 24'000, hz});
    const std::vector<int16_t> samples = Render(wave, 24'000);
    EXPECT_LT(WorstOffHarmonicDb(samples, 4'800, 9'600, hz), -60.0);
    if (hz <= 5000) {
        EXPECT_NEAR(PeakDbfs(samples, 4800, 9600), -12.0, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareWaveSpectrum,
                         testing::Values(ToneCase{"Lowest37Hz", 37}, ToneCase{"Pick550Hz", 550},
                                         ToneCase{"Ack650Hz", 650}, ToneCase{"Alert800Hz", 800},
                                         ToneCase{"Tone900Hz", 900}, ToneCase{"Tone1200Hz", 1200},
                                         ToneCase{"Tone1234Hz", 1234}, ToneCase{"Tone3100Hz", 3100},
                                         ToneCase{"Tone9000Hz", 9000}, ToneCase{"Tone15000Hz", 15000}),
                         [](const testing::TestParamInfo<ToneCase>& info) { return std::string(info.param.name); });

TEST(SquareWave, ToneAfterToneKeepsItsPhaseAndLevelWithoutADip) {
    SquareWave wave(kPeak);
    wave.Add({1'000, 6'000, 440});
    wave.Add({6'000, 11'000, 800});
    const std::vector<int16_t> samples = Render(wave, 14'000);
    // Every 1 ms of the joined stretch, ramps aside, carries the full level.
    const double full = Rms(samples, 2'000, 3'000);
    EXPECT_GT(full, 0.15);
    for (std::size_t at = 1'200; at + 48 <= 11'000; at += 48) EXPECT_NEAR(Rms(samples, at, 48), full, 0.25 * full) << at;
    // Where the tones meet the wave goes on from where it was: no sample jumps further than
    // the wave's own edges do.
    int edge = 0, join = 0;
    for (std::size_t i = 2'001; i < 5'000; ++i) edge = std::max(edge, std::abs(samples[i] - samples[i - 1]));
    for (std::size_t i = 5'990; i < 6'060; ++i) join = std::max(join, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(join, edge);
    EXPECT_NEAR(Rms(samples, 12'000, 2'000), 0.0, 1e-9);
}

TEST(SquareWave, RampsInAndOutOverTwoMilliseconds) {
    SquareWave wave(kPeak);
    wave.Add({0, 4'800, 1'000});
    const std::vector<int16_t> sound = Render(wave, 4'900);
    EXPECT_LT(Rms(sound, 0, 24 + 24), 0.3 * Rms(sound, 1'000, 2'400));
    EXPECT_FALSE(wave.Idle());
    const std::vector<int16_t> after = Render(wave, 100);
    EXPECT_EQ(after[4'800 + 96 + SquareWave::kDelaySamples - 4'900], 0);
    EXPECT_TRUE(wave.Idle());
}

TEST(SquareWave, IsIdleOnlyWithNothingQueuedAndTheSoundFaded) {
    SquareWave wave(kPeak);
    EXPECT_TRUE(wave.Idle());
    wave.Add({10'000, 11'000, 440});
    EXPECT_FALSE(wave.Idle());
    const std::vector<int16_t> silence = Render(wave, 9'000);
    EXPECT_NEAR(Rms(silence, 0, 9'000), 0.0, 1e-9);
    EXPECT_FALSE(wave.Idle());
}

}  // namespace
}  // namespace keno
