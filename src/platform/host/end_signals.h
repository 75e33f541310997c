#pragma once
// The ways a desktop run is told to end from outside: SIGTERM, SIGINT (Ctrl+C) and SIGHUP
// (the terminal went away). Departure: they end the game as Quit does, with exit status 0,
// rather than killing it; one that the program was started with ignored (under nohup, say)
// stays ignored. While an EndSignals lives, they only raise a flag; the backend's
// waits look at it and end the game as EndProgram does. A signal is thus acted on at the
// game's next wait, never halfway through a save (saves do not wait).
#include <csignal>
#include <cstdint>

namespace keno {

// Waits wake at least this often, to see a signal that asks the game to end.
inline constexpr int64_t kSignalCheckMicros = 250'000;

class EndSignals {
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // One of the signals arrived.
    static bool Pending();

private:
    struct sigaction previous_[3];
};

}  // namespace keno
