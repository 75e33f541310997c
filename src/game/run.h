#pragma once
// A whole run of the game and how it ended.
#include <string>

namespace keno {

// How a run ended.
enum class RunEnd {
    Quit,    // EndProgram: the player quit, or the display could not show the game
    Error,   // a fatal platform error, reported on the screen
    Script,  // a headless run waited for input and its script had no more
};

// The name of an ending in the headless state dump: "quit", "error" or "script".
const char* RunEndName(RunEnd end);

struct RunOutcome {
    RunEnd ended = RunEnd::Quit;
    int exit_code = 0;
    std::string error;  // the platform's message after a fatal error
};

// Runs the game on the current platform to its end: the player quit, a fatal error was
// reported (after its key), or the input ran out.
RunOutcome RunGameToEnd();

}  // namespace keno
