#pragma once
// Every status the program exits with and what it means; main returns these, and --help and
// the README list them from this one table.
#include <array>

namespace keno {

enum class ExitStatus : int {
    Ok = 0,        // the player quit, the script ran out, or the display cannot show the game
    Failure = 1,   // the window or memory could not be had, or the system failed us otherwise
    Usage = 2,     // a bad command line or script, refused before the game starts
    Output = 3,    // an output (trace, state, screenshot, standard output) could not be written
    Fatal = 255,   // a fatal error of the game, reported on its screen
};

struct ExitStatusInfo {
    ExitStatus status;
    const char* meaning;
};

inline constexpr std::array<ExitStatusInfo, 5> kExitStatuses = {{
    {ExitStatus::Ok, "the player quit, the script ran out, or the display cannot show the game"},
    {ExitStatus::Failure, "the window, memory or another system resource could not be had"},
    {ExitStatus::Usage, "a bad command line or script, refused before the game starts"},
    {ExitStatus::Output, "a trace, state or screenshot file, or standard output, could not be written"},
    {ExitStatus::Fatal, "a fatal error of the game, reported on its screen"},
}};

inline constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace keno
