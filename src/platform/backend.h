#pragma once
// What the platform core needs of a device backend: a clock, a way to let time pass while
// events keep flowing, presenting the page, and a sound device. Backends feed keys and
// mouse events into the core (Platform::keys, Platform::mouse) from WaitUntil and
// WaitForInput; they never call game code.
#include <cstdint>

namespace keno {

class Page;

class Backend {
public:
    virtual ~Backend() = default;

    // Microseconds since the run started.
    virtual int64_t NowMicros() = 0;
    // Time of day at the start of the run, in hundredths of a second after midnight.
    virtual int64_t StartHundredths() = 0;
    // Returns once NowMicros() >= t_us; input that arrives meanwhile is queued.
    virtual void WaitUntil(int64_t t_us) = 0;
    // The game polls for input and found none twice in a row: block until some input (or
    // anything else worth a fresh poll) arrives.
    virtual void WaitForInput() = 0;
    // Show the page as it is now.
    virtual void Present(const Page& page) = 0;
    // A square-wave tone of `hz` sounding from start_us to end_us; `ticks` is its length as
    // the game asked for it.
    virtual void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) = 0;
    // The alert sound of Beep, from start_us for AlertMicros().
    virtual void StartAlert(int64_t start_us) = 0;
    virtual int64_t AlertMicros() const = 0;
};

}  // namespace keno

namespace keno {

// Thrown by a backend's WaitForInput when no input will ever come again (the script of a
// headless run is used up).
struct InputExhausted {};

}  // namespace keno
