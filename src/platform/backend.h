#pragma once
// The whole contract between the platform core and a device backend. The core drives the
// backend for a clock, for letting time pass while events keep flowing, and for the sound
// device; the backend feeds key and mouse events into the core through an InputSink and reads
// what it shows through a CoreView. Backends never call game code.
//
// A native backend whose waits can block (SDL, headless, terminal) is a class derived from
// Backend in its own folder, one case in main.cpp and a CMake line; PlatformRun attaches it to the
// platform. One whose waits cannot block needs its own entry besides: the browser has
// web_main.cpp, its CMake part and asyncify to turn a wait into a return to the event loop; a
// libretro core would need the game on a coroutine or a thread of its own.
#include <cstdint>
#include <string>

namespace keno {

class Page;

// How long the alert sound of Beep lasts.
inline constexpr int64_t kAlertMicros = 250'000;

// The mouse pointer as the driver shows it, in page pixels.
struct PointerView {
    bool visible = false;
    int x = 0, y = 0;
    bool operator==(const PointerView&) const = default;
};

// Where a backend's input goes: the core's key queue and mouse driver. A recorder can stand
// between a backend and the core.
class InputSink {
public:
    virtual ~InputSink() = default;
    // One key as ReadKey returns it: a character, or character 0 and a scan code (keys.h).
    virtual void PushKey(const std::string& key) = 0;
    // The pointer moved to page pixel (x, y); the driver clamps it to its range.
    virtual void MovePointer(int x, int y) = 0;
    // Buttons went down or up: bit 0 the left, bit 1 the right, bit 2 the middle.
    virtual void PressButtons(int buttons) = 0;
    virtual void ReleaseButtons(int buttons) = 0;
};

// What a backend may read of the core: the page the game draws, the pointer on it, and when
// the tone now sounding ends.
class CoreView {
public:
    virtual ~CoreView() = default;
    // The pixels, the text grid and the page's generation, which changes with every change.
    virtual const Page& CurrentPage() const = 0;
    virtual PointerView Pointer() const = 0;
    // End of the tone now sounding (or of the last one), in backend microseconds.
    virtual int64_t ToneEndMicros() const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // PlatformRun calls it once, before the run starts. A backend that wraps another attaches
    // the one it wraps to itself.
    virtual void Attach(InputSink& input, const CoreView& core);

    // Microseconds since the run started.
    virtual int64_t NowMicros() = 0;
    // Time of day at the start of the run, in hundredths of a second after midnight.
    virtual int64_t StartHundredths() = 0;
    // The time of day that Timer reads, in hundredths after midnight: the start plus the time
    // passed, wrapped at midnight. It is the only clock read that shapes the game (the draw
    // reseeds from it).
    virtual int64_t ClockHundredths();

    // Both waits block until they return (the browser's through the compiler's asyncify).
    // Inside them a backend handles its events, pushes input into Input(), shows
    // Core().CurrentPage() and the pointer when they changed, and may throw ProgramEnd (the game
    // is told to end) or InputExhausted; it never calls game code or a platform operation.
    //
    // Returns once NowMicros() >= t_us; input that arrives meanwhile is queued.
    virtual void WaitUntil(int64_t t_us) = 0;
    // The game polls for input and found none twice in a row: block until some input (or
    // anything else worth a fresh poll) arrives.
    virtual void WaitForInput() = 0;

    // A square-wave tone of `hz` sounding from start_us to end_us; `ticks` is its length as
    // the game asked for it.
    virtual void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) = 0;
    // The alert sound of Beep, from start_us for AlertMicros().
    virtual void StartAlert(int64_t start_us) = 0;
    virtual int64_t AlertMicros() const { return kAlertMicros; }

    // A game is over, paid out, and the main menu has the player again: where a recording
    // checks the state. Not one of the calls that a recording counts.
    virtual void RoundEnded() {}

protected:
    InputSink& Input() const { return *input_; }
    const CoreView& Core() const { return *core_; }
    bool Attached() const { return core_ != nullptr; }

private:
    InputSink* input_ = nullptr;
    const CoreView* core_ = nullptr;
};

// Thrown by a backend's WaitForInput when no input will ever come again (the script of a
// headless run is used up).
struct InputExhausted {};

}  // namespace keno
