#pragma once
// The square wave of the tones, band-limited: each edge of the wave is a windowed-sinc step
// placed at its exact sub-sample time, so nothing above the Nyquist frequency folds back into
// the audible band. Tones are placed on a timeline of samples; the wave's phase runs on from
// one tone to the next, and 2 ms ramps start and end each stretch of sound.
// Departure: the speaker's wave had hard edges and started and stopped at once; these edges
// are band-limited (a hard edge sampled at 48 kHz aliases into audible whistles), and the ramps
// keep a start or stop from clicking. The level (-12 dBFS at most) and its volume setting are
// the desktop's, not the speaker's.
#include <array>
#include <cstdint>
#include <deque>

namespace keno {

class SquareWave {
public:
    static constexpr int kSampleRate = 48'000;
    // The wave's edges lag the timeline by this many samples (the middle of the step filter).
    static constexpr int kDelaySamples = 24;
    // The peak of the wave at full volume: -12 dBFS.
    static constexpr double kFullPeak = 8231;

    struct Span {
        int64_t start, end;  // samples [start, end)
        int hz;
    };

    // `peak`: the largest sample the wave reaches, in 16-bit units.
    explicit SquareWave(double peak);

    // Queues a tone; tones come in time order and do not overlap.
    void Add(Span span) { spans_.push_back(span); }
    // Writes the next `count` samples, from Position() on.
    void Render(int16_t* out, int count);
    int64_t Position() const { return position_; }
    // Nothing queued, and the last sound has died away.
    bool Idle() const;

private:
    static constexpr int kTaps = 2 * kDelaySamples;
    static constexpr int kRing = 64;  // at least kTaps + 1, a power of two

    static std::size_t Slot(int64_t sample);
    double Envelope();
    void Advance(double gain);
    void AddStep(double height, double fraction);

    double amplitude_;
    std::deque<Span> spans_;
    int64_t position_ = 0;
    int hz_ = 0;             // the frequency sounding (or fading out)
    double phase_ = 0;       // of the wave, in periods; high in [0, 0.5)
    double level_ = 1;       // the band-limited wave before the envelope
    double gain_ = 0;        // the envelope, 0 to 1
    int64_t silent_ = kRing; // samples since the envelope last was above 0
    std::array<double, kRing> steps_{};  // pending changes of level_, by sample
    std::array<double, kRing> gains_{};  // the envelope of the last samples, for the delay
};

}  // namespace keno
