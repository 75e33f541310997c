#pragma once
#include <string>

namespace keno {

struct RunOutcome {
    std::string ended;  // "quit", "error" or "script"
    int exit_code = 0;
    std::string error;  // the platform's message after a fatal error
};

// Runs the game on the current platform to its end: the player quit, a fatal error was
// reported (after its key), or the input ran out.
RunOutcome PlayGame();

}  // namespace keno
