#pragma once
// The backend where there is no display to open a window on: what the game prints is shown
// on the terminal, keys come from standard input one at a time, and there is no sound. The
// game runs on it with the graphics mode switch failing, so the player gets the game's own
// message that the display cannot show it.
#include <cstdint>

#include "platform/backend.h"
#include "platform/host/end_signals.h"
#include "platform/host/system_clock.h"

namespace keno {

class TerminalBackend : public Backend {
public:
    TerminalBackend() = default;

    int64_t NowMicros() override { return clock_.NowMicros(); }
    int64_t StartHundredths() override { return clock_.StartHundredths(); }
    // Both throw ProgramEnd on SIGTERM, SIGINT or SIGHUP.
    void WaitUntil(int64_t t_us) override;
    // Prints the page's text if it changed, then reads one key; when standard input is not a
    // terminal or is at its end, no key will come: throws ProgramEnd.
    void WaitForInput() override;
    void StartTone(int, double, int64_t, int64_t) override {}
    void StartAlert(int64_t) override {}
    int64_t AlertMicros() const override { return 0; }

private:
    void PrintPage();

    RunClock clock_;
    EndSignals signals_;
    uint64_t printed_ = 0;  // the page generation last printed
};

}  // namespace keno
