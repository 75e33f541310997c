#pragma once
// The desktop backend: the window (sdl_window.h), the sound (sdl_sound.h) and the keyboard and
// mouse (sdl_input.h) of one SDL run, on the steady clock; its waits handle the window's
// events and end the game when the window is closed or the run is told to end.
#include <SDL_events.h>

#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/host/end_signals.h"
#include "platform/host/page_layout.h"
#include "platform/host/system_clock.h"
#include "platform/host/window_options.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_window.h"

namespace keno {

class SdlBackend : public Backend {
public:
    // Opens the window; throws NoDisplay when there is no display, std::runtime_error with
    // SDL's message when the window cannot be had for another reason.
    explicit SdlBackend(const WindowOptions& options = {});

    void Attach(InputSink& input, const CoreView& core) override;
    int64_t NowMicros() override { return clock_.NowMicros(); }
    int64_t StartHundredths() override { return clock_.StartHundredths(); }
    // Both throw ProgramEnd when the window is closed or SIGTERM, SIGINT or SIGHUP came.
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;

    // Shows the page and the pointer now (the waits do so when a frame is due).
    void Present() { window_.Present(); }

    // For tests: the window and what it shows (sdl_window.h), and whether the sound device is open.
    SDL_Window* Window() const { return window_.Window(); }
    PageLayout Layout() const { return window_.Layout(); }
    std::vector<uint32_t> ReadWindowPixels() { return window_.ReadWindowPixels(); }
    int64_t PresentCount() const { return window_.PresentCount(); }
    int64_t FrameMicros() const { return window_.FrameMicros(); }
    bool SoundOpen() const { return sound_.DeviceOpen(); }

private:
    // Work common to both waits: the events, ending on request, closing an idle sound device.
    void HandleEvents(bool& input);
    // Handles one event; true when it brought input.
    bool Handle(const SDL_Event& event);

    RunClock clock_;
    EndSignals signals_;
    SdlWindow window_;
    SdlSound sound_;
    SdlInput input_;
};

}  // namespace keno
