#pragma once
// Every status the program exits with and what it means; main returns these, and --help and
// the README list them. What each means is said once, in kExitStatuses below.
#include <array>

namespace keno {

enum class ExitStatus : int {
    Ok = 0,
    Failure = 1,
    Usage = 2,
    Output = 3,
    Mismatch = 4,
    Fatal = 255,
};

struct ExitStatusInfo {
    ExitStatus status;
    const char* meaning;
};

inline constexpr std::array<ExitStatusInfo, 6> kExitStatuses = {{
    {ExitStatus::Ok, "the player quit, the script ran out, or the display cannot show the game"},
    {ExitStatus::Failure, "the window, memory or another system resource could not be had"},
    {ExitStatus::Usage, "a bad command line, script or recording, refused before the game starts"},
    {ExitStatus::Output, "a trace, state, screenshot or recording file, or standard output, could not be written"},
    {ExitStatus::Mismatch, "a replay ended otherwise than its recording"},
    {ExitStatus::Fatal, "a fatal error of the game, reported on its screen"},
}};

inline constexpr int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace keno
