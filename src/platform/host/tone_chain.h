#pragma once
// The run of back-to-back tones on a sound device's timeline of samples. The game times its
// tones on its own clock, the device plays on its own, and the two drift apart. A tone that
// starts where the one before it ended joins it sample for sample, so that a run of tones is
// one unbroken wave; any other starts where the device's clock puts its start, but never
// before the device has got there nor before the run before it ends (then its whole run plays
// that much later). Inaudible tones are placed too: they only keep the run going.
#include <cstdint>

namespace keno {

class ToneChain {
public:
    // How a tone's end is placed: at its length at the device's rate, or moved from there
    // towards where the device's clock puts it by at most a sixteenth of the tone, so that a
    // jump of that clock (the device stalled) is made up over a few tones instead of cutting
    // one short or leaving a gap.
    enum class Ends { ByLength, TowardsClock };

    // A tone as the backend's device sees it when the tone comes.
    struct Device {
        int64_t start, end;  // the device clock's samples for the tone's start and end
        int64_t earliest;    // the first sample the device has not been given yet
        double rate;         // the device's samples per microsecond of the game's clock
    };
    struct Placed {
        int64_t start, end;  // samples [start, end)
        bool operator==(const Placed&) const = default;
    };

    explicit ToneChain(Ends ends) : ends_(ends) {}

    // Places the tone [start_us, end_us) of the game's clock; the run then ends with it.
    Placed Place(int64_t start_us, int64_t end_us, const Device& device);
    // The next tone starts a run of its own (the device's clock starts again).
    void Break() { end_us_ = -1; }
    // The run's end on both timelines.
    int64_t EndMicros() const { return end_us_; }
    int64_t EndSample() const { return end_sample_; }

private:
    Ends ends_;
    int64_t end_us_ = -1;
    int64_t end_sample_ = 0;
    int64_t shift_ = 0;  // how much later than the device's clock puts it the run plays
};

}  // namespace keno
