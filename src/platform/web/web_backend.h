#pragma once
// The browser backend: the page on a canvas laid out as the desktop window shows it, the
// keyboard, the mouse and taps fed into the core, the page's clock, and the square-wave tones
// played through Web Audio. The waits yield to the browser (asyncify) on a promise that the page's events or a
// timer resolve.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend.h"
#include "platform/game_fields.h"
#include "platform/host/frame.h"
#include "platform/host/square_wave.h"
#include "platform/host/system_clock.h"
#include "platform/host/tone_device.h"

namespace keno {

// Mounts the picks folder of this deployment of the game (the page's folder on its site, each
// with its own) on the browser's IndexedDB, loaded with what it kept; where
// IndexedDB cannot be had, the folder is in memory and the page's notice line says the picks
// will not be kept. Call before the game starts.
std::filesystem::path MountPicksFolder();

// Shows the page's "Forget the saved picks", which empties `folder` (in IndexedDB too) and
// reloads the page into a fresh game.
void OfferToForgetPicks(const std::filesystem::path& folder);

// Adds a line of text to the page's notice line (once).
void ShowNotice(const std::string& text);

// Shows the page's "Play again", which reloads the page into a fresh run (from the service
// worker when offline): the way back for a player with no reload button, as in the installed
// app.
void OfferToPlayAgain();

// Adds bytes to the session's recording that the page offers for download.
void AppendToRecording(std::string_view bytes);

class WebBackend : public Backend {
public:
    // Takes the canvas of id "screen" and its events; opens the sound (silently when the
    // browser has none to give). With every change of the page it hands the page's live
    // region the text that shows and the game's fields from `game_fields`, which it speaks
    // from.
    explicit WebBackend(GameFieldsWriter game_fields);
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    int64_t NowMicros() override { return clock_.NowMicros(); }
    int64_t StartHundredths() override { return clock_.StartHundredths(); }
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;

private:
    // What the canvas is to show: the page, and the pointer unless a finger is the pointer.
    FrameShown Showing() const;
    // Shows the page and the pointer on the canvas.
    void Present();
    // Hands the live region the page's text that shows and the game's fields.
    void Speak();
    // Takes the page's queued events into the core; true when one was input.
    bool TakeEvents();
    // Presents the page if it changed, then lets the browser run until t_us (or input).
    void Yield(int64_t t_us, bool for_input);
    // Backend time t_us on the page's clock (performance.now(), ms).
    double PageMillis(int64_t t_us);
    void Schedule(const ToneDevice::Tone& tone);
    // Renders the wave a little ahead of the audio clock and hands it to the worklet.
    void FeedSound();
    // Renders `count` samples of `wave` and hands them to the worklet at their frame.
    void Post(SquareWave& wave, int64_t count);

    GameFieldsWriter game_fields_;
    RunClock clock_;
    std::vector<uint32_t> frame_;  // the page and the pointer as canvas bytes R, G, B, A
    std::optional<FrameShown> shown_;
    bool finger_ = false;  // the last pointer was a finger: no arrow is drawn
    int64_t last_yield_us_ = 0;

    // The tones' timeline is the audio context's frames; its clock moves in render quanta of
    // 128 frames, too coarse a step for the tones' ends to follow.
    ToneDevice tones_{100, ToneChain::Ends::ByLength, ToneDevice::Feed::Push};
    std::vector<int16_t> samples_;
    std::vector<float> floats_;
};

}  // namespace keno
