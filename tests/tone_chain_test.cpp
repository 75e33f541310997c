// The run of back-to-back tones on a device's timeline: a tone at the run's end joins it
// whatever the device's clock says, any other starts where that clock puts it, never before
// the device has got there nor before the run ends. A tone of 100 ms is 4800 samples here.
#include "platform/host/tone_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace keno {
namespace {

// Samples per microsecond: 100'000 us * 0.048 = 4800 samples.
constexpr double kRate = 0.048;  // 48 kHz

// One tone: its times on the game's clock, where the device's clock puts it, and where the chain
// must place it.
struct Step {
    int64_t start_us, end_us;
    ToneChain::Device device;  // start, end, earliest, rate
    ToneChain::Placed placed;
    bool after_break = false;
};

struct ChainCase {
    const char* name;
    // ByLength ends a tone its own length after its placed start; TowardsClock lets the end lean
    // to the device's clock, within a bound.
    ToneChain::Ends ends;
    std::vector<Step> steps;
};

// Each step builds on the run its case's earlier steps left. For the sixteenth: 4800 samples may
// stretch or shrink by 300, so from 5900 the clock's end of 11'500 is cut to 5900 + 5100 = 11'000,
// while the next tone's 4500 samples just fit. Where a run plays 2000 samples late, the clock's
// end of 10'700 is moved as much, to 12'700.
const ChainCase kCases[] = {
    {"a tone after a gap starts where the clock puts it", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 0, kRate}, {1000, 5800}},
      {150'000, 250'000, {8300, 13'100, 6000, kRate}, {8300, 13'100}}}},
    {"a tone at the run's end joins it where the clock has drifted", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 0, kRate}, {1000, 5800}},
      {100'000, 200'000, {5900, 10'700, 3000, kRate}, {5800, 10'600}}}},
    {"a tone that overlaps the run waits for its end", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 0, kRate}, {1000, 5800}},
      {80'000, 180'000, {4840, 9640, 3000, kRate}, {5800, 10'600}}}},
    {"a tone starting late plays at once, and its run as much later", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 3000, kRate}, {3000, 7800}},
      {100'000, 200'000, {5800, 10'600, 4000, kRate}, {7800, 12'600}}}},
    {"after silence past the run's end a tone there starts where the device is", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 0, kRate}, {1000, 5800}},
      {100'000, 200'000, {5800, 10'600, 9000, kRate}, {9000, 13'800}}}},
    {"after a break a tone at the run's end starts a run of its own", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5800, 0, kRate}, {1000, 5800}},
      {100'000, 200'000, {6500, 11'300, 0, kRate}, {6500, 11'300}, true}}},
    {"the ends follow the clock by at most a sixteenth", ToneChain::Ends::TowardsClock,
     {{0, 100'000, {1000, 5900, 0, kRate}, {1000, 5900}},
      {100'000, 200'000, {5900, 11'500, 0, kRate}, {5900, 11'000}},
      {200'000, 300'000, {11'000, 15'500, 0, kRate}, {11'000, 15'500}}}},
    {"the ends follow the clock as late as the run plays", ToneChain::Ends::TowardsClock,
     {{0, 100'000, {1000, 5800, 3000, kRate}, {3000, 7800}},
      {100'000, 200'000, {5800, 10'700, 0, kRate}, {7800, 12'700}}}},
    {"the lengths are at the device's own rate", ToneChain::Ends::ByLength,
     {{0, 100'000, {1000, 5810, 0, 0.0481}, {1000, 5810}},
      {100'000, 150'000, {5810, 8215, 0, 0.0481}, {5810, 8215}}}},
};

TEST(ToneChain, PlacesEachToneOfARun) {
    for (const ChainCase& c : kCases) {
        // A new chain for each case, so no run carries over from the case before.
        ToneChain chain(c.ends);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The break must come before the tone is placed: it makes the tone at 100'000 us start
            // at the clock's 6500 and not at the run's end, 5800.
            if (step.after_break) chain.Break();
            const ToneChain::Placed placed = chain.Place(step.start_us, step.end_us, step.device);
            EXPECT_EQ(placed, step.placed) << c.name << ", tone " << i + 1 << ": " << placed.start << " to " << placed.end;
            // The run's end in game time stays the tone's own even when the device plays it late:
            // 100'000 us, though its last sample is 7800 and not 5800.
            EXPECT_EQ(chain.EndMicros(), step.end_us) << c.name << ", tone " << i + 1;
            EXPECT_EQ(chain.EndSample(), step.placed.end) << c.name << ", tone " << i + 1;
        }
    }
}

}  // namespace
}  // namespace keno
