/*
 * Drives the window, sound and input from within the game's two waits. Each wait loops over
 * handling events, presenting the page and sleeping in SDL until an event or the timeout.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "platform/error.h"

namespace keno {

SdlBackend::SdlBackend(const WindowOptions& options)
    : window_(options, clock_), sound_(options.volume, clock_), input_(window_) {}

void SdlBackend::Attach(InputSink& input, const CoreView& core) {
    Backend::Attach(input, core);
    window_.Attach(core);
    input_.Attach(input);
}

void SdlBackend::WaitUntil(int64_t t_us) {
    for (;;) {
        bool input = false;
        HandleEvents(input);
        const int ms = window_.PresentDue(t_us);
        // Tested after the events, so even a wait for a time already past handles them once.
        if (NowMicros() >= t_us) return;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms)) Handle(event);
    }
}

void SdlBackend::WaitForInput() {
    bool input = false;
    for (;;) {
        HandleEvents(input);
        if (input) return;
        // A near deadline keeps the sleep short, as a pending end signal is only noticed back in
        // HandleEvents.
        const int ms = window_.PresentDue(NowMicros() + kSignalCheckMicros);
        SDL_Event event;
        // Kept for the next round: HandleEvents only ever sets `input`, never clears it.
        if (SDL_WaitEventTimeout(&event, ms)) input = Handle(event);
    }
}

void SdlBackend::HandleEvents(bool& input) {
    if (EndSignals::Pending()) throw ProgramEnd{};
    SDL_Event event;
    while (SDL_PollEvent(&event)) input = Handle(event) || input;
    sound_.CloseIfIdle();
    window_.RestoreTitle();
}

bool SdlBackend::Handle(const SDL_Event& event) {
    // Departure: closing the window ends the game as Quit does (exit status 0).
    if (event.type == SDL_QUIT) throw ProgramEnd{};
    // An event the window takes does not go on to the input.
    return !window_.Handle(event) && input_.Handle(event);
}

void SdlBackend::StartTone(int hz, double, int64_t start_us, int64_t end_us) { sound_.Play({hz, start_us, end_us}); }

void SdlBackend::StartAlert(int64_t start_us) { sound_.Play(ToneDevice::Alert(start_us)); }

}  // namespace keno
