// A sound device's rules, fed times and sample counts: which tones it plays and which start
// it, the alert as a tone, when it stops for silence, how a fresh start breaks the run of
// tones, and the silence a pushed device skips. A tone of 100 ms is 4800 samples here.
#include "platform/host/tone_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"

namespace keno {
namespace {

constexpr double kRate = 0.048;  // 48 kHz

// Where a device whose clock runs with the game's puts a tone of 100 ms from t_us.
ToneChain::Device At(int64_t t_us, const ToneDevice& tones) {
    const int64_t start = t_us * 48 / 1000;
    return {start, start + 4800, tones.Position(), kRate};
}

struct TakeCase {
    const char* name;
    int volume, hz;
    bool running;
    bool takes, played;
};

const TakeCase kTakeCases[] = {
    {"an audible tone starts a stopped device", 100, 440, false, true, true},
    {"a tone at the edge of hearing is played", 100, 20'000, true, true, true},
    {"a tone above hearing does not start a stopped device", 100, 20'001, false, false, false},
    {"a pacing tone keeps a running device's run but does not sound", 100, 30'000, true, true, false},
    {"at volume 0 no tone starts the device", 0, 440, false, false, false},
    {"at volume 0 a running device plays nothing", 0, 440, true, true, false},
    {"a volume past 100 is full volume", 150, 440, false, true, true},
};

TEST(ToneDevice, TakesAndPlaysOnlyTheTonesItCanBeHeardBy) {
    for (const TakeCase& c : kTakeCases) {
        ToneDevice tones(c.volume, ToneChain::Ends::ByLength, ToneDevice::Feed::Pull);
        if (c.running) tones.Opened(0);
        EXPECT_EQ(tones.Takes(c.hz), c.takes) << c.name;
        if (!c.takes) continue;
        const ToneChain::Placed placed = tones.Place({c.hz, 0, 100'000}, At(0, tones));
        EXPECT_EQ(placed, (ToneChain::Placed{0, 4800})) << c.name;
        EXPECT_EQ(tones.Chain().EndMicros(), 100'000) << c.name << ": every tone it takes joins the run";
        EXPECT_EQ(!tones.Idle(), c.played) << c.name;
    }
}

TEST(ToneDevice, TheAlertIsAToneOfItsPitchAndLength) {
    EXPECT_EQ(ToneDevice::Alert(1'000), (ToneDevice::Tone{ToneDevice::kAlertHz, 1'000, 1'000 + kAlertMicros}));
    EXPECT_EQ(ToneDevice::kAlertHz, 800);
    EXPECT_EQ(kAlertMicros, 250'000);
}

// What happens to the device, in order, and what is asked of it.
struct Event {
    enum class Do { Open, Resume, Stop, Tone, Render, Note, ShouldStop } what;
    int64_t t_us = 0;  // Tone: its start, 100 ms long; Note, ShouldStop: the time asked about
    int value = 0;     // Tone: its hz; Render: samples; ShouldStop: 1 when it should
};
using Do = Event::Do;

struct StopCase {
    const char* name;
    std::vector<Event> events;
};

const StopCase kStopCases[] = {
    {"a device opened with nothing to play stops a second later",
     {{Do::Open, 0}, {Do::ShouldStop, 999'999, 0}, {Do::ShouldStop, 1'000'000, 1}}},
    {"a device with sound stops a second after the last buffer that had sound",
     {{Do::Open, 0},
      {Do::Tone, 0, 440},
      {Do::Render, 0, 2400},
      {Do::Note, 50'000},
      {Do::ShouldStop, 2'000'000, 0},  // the tone still to play
      {Do::Render, 0, 4800},
      {Do::Note, 100'000},  // the tone has died away: no sound
      {Do::ShouldStop, 1'049'999, 0},
      {Do::ShouldStop, 1'050'000, 1}}},
    {"a pacing tone is no sound",
     {{Do::Open, 0}, {Do::Tone, 0, 30'000}, {Do::Note, 500'000}, {Do::ShouldStop, 1'000'000, 1}}},
    {"a stopped device is not stopped again",
     {{Do::Open, 0}, {Do::Stop}, {Do::ShouldStop, 2'000'000, 0}}},
    {"a resumed device waits a full second again",
     {{Do::Open, 0}, {Do::Stop}, {Do::Resume, 5'000'000}, {Do::ShouldStop, 5'999'999, 0},
      {Do::ShouldStop, 6'000'000, 1}}},
    {"a device starts stopped", {{Do::ShouldStop, 2'000'000, 0}}},
};

TEST(ToneDevice, StopsAfterASecondWithNothingToPlay) {
    for (const StopCase& c : kStopCases) {
        ToneDevice tones(100, ToneChain::Ends::ByLength, ToneDevice::Feed::Pull);
        std::vector<int16_t> samples;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            switch (e.what) {
            case Do::Open: tones.Opened(e.t_us); break;
            case Do::Resume: tones.Resumed(e.t_us); break;
            case Do::Stop: tones.Stopped(); break;
            case Do::Tone: tones.Place({e.value, e.t_us, e.t_us + 100'000}, At(e.t_us, tones)); break;
            case Do::Render:
                samples.resize(static_cast<std::size_t>(e.value));
                tones.Wave().Render(samples.data(), e.value);
                break;
            case Do::Note: tones.NoteSound(e.t_us); break;
            case Do::ShouldStop:
                EXPECT_EQ(tones.ShouldStop(e.t_us), e.value == 1) << c.name << ", event " << i + 1;
                break;
            }
        }
    }
}

// The device starts again at 100 ms, as the run's tone ends; the next tone starts there on the
// game's clock, and the device's clock puts it 1700 samples past the run's end.
struct RestartCase {
    const char* name;
    bool afresh;
    int64_t second_start;
};

const RestartCase kRestartCases[] = {
    {"opened afresh, the next tone starts a run of its own where the clock puts it", true, 6500},
    {"resumed, the next tone joins the run", false, 4800},
};

TEST(ToneDevice, AFreshStartBreaksTheRunAResumedOneDoesNot) {
    for (const RestartCase& c : kRestartCases) {
        ToneDevice tones(100, ToneChain::Ends::ByLength, ToneDevice::Feed::Pull);
        tones.Opened(0);
        tones.Place({440, 0, 100'000}, At(0, tones));
        tones.Stopped();
        if (c.afresh)
            tones.Opened(100'000);
        else
            tones.Resumed(100'000);
        const ToneChain::Placed placed = tones.Place({440, 100'000, 200'000}, {6500, 11'300, 0, kRate});
        EXPECT_EQ(placed.start, c.second_start) << c.name;
    }
}

// A tone placed a second into the device's timeline, the wave idle until then.
struct FeedCase {
    const char* name;
    ToneDevice::Feed feed;
    int64_t offset;        // the device's sample of the wave's sample 0
    int silent_samples;    // rendered before the tone's first sound
};

const FeedCase kFeedCases[] = {
    {"a pulled device is given every sample, the silence before the tone too", ToneDevice::Feed::Pull, 0, 48'000},
    {"a pushed device is given the tone from its start", ToneDevice::Feed::Push, 48'000, 0},
};

TEST(ToneDevice, APushedDeviceSkipsTheSilenceBeforeATone) {
    for (const FeedCase& c : kFeedCases) {
        ToneDevice tones(100, ToneChain::Ends::ByLength, c.feed);
        tones.Opened(0);
        const ToneChain::Placed placed = tones.Place({440, 1'000'000, 1'100'000}, At(1'000'000, tones));
        EXPECT_EQ(placed, (ToneChain::Placed{48'000, 52'800})) << c.name;
        EXPECT_EQ(tones.Offset(), c.offset) << c.name;
        EXPECT_EQ(tones.Position(), c.offset) << c.name;
        // The edges lag by the step filter's delay: the first sound comes a little after.
        std::vector<int16_t> samples(static_cast<std::size_t>(c.silent_samples) + 100);
        tones.Wave().Render(samples.data(), static_cast<int>(samples.size()));
        std::size_t first = 0;
        while (first < samples.size() && samples[first] == 0) ++first;
        EXPECT_GE(first, static_cast<std::size_t>(c.silent_samples)) << c.name;
        EXPECT_LT(first, static_cast<std::size_t>(c.silent_samples) + 100) << c.name;
    }
}

}  // namespace
}  // namespace keno
