#pragma once
// The command line: the table of options, reading it into Options, and the --help text that
// lists every option and every exit status from the same tables.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/day_clock.h"
#include "platform/platform.h"
#include "platform/host/window_options.h"

namespace keno {

struct Options {
    enum class Action { Play, Help, Version, Odds };
    Action action = Action::Play;
    bool json = false;      // --odds as JSON
    std::vector<int> picks;  // --odds for these picks, ideal and in the game's own draw

    bool headless = false;
    std::optional<std::filesystem::path> script, screenshot, state, trace, stats;
    std::optional<std::filesystem::path> record, replay;  // a recording made, or played back
    int64_t clock_hundredths = kNoonHundredths;
    PlatformSetup setup;
    bool directory_given = false;  // --dir
    WindowOptions desktop;
};

// A command line that cannot be played: the message says what is wrong with it.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments (without the program name). Numbers are read strictly: the whole text,
// digits only. The outputs of a headless run are checked for being writable, so that a bad
// path is refused before the game starts. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

// A file a line of the script writes (a screenshot or a state).
struct ScriptOutput {
    int line_number;
    std::filesystem::path file;
};

// Departure: what is wrong with the script's outputs, if anything: one that is the script,
// the picks file or an output of the command line, which it would write over. Lines of the
// script may name one file more than once: the later one writes over the earlier.
std::optional<std::string> ScriptOutputClash(const Options& o, const std::vector<ScriptOutput>& outputs);

// The synopsis printed after a usage error.
std::string UsageText();
// The synopsis, every option and every exit status.
std::string HelpText();
std::string VersionText();

}  // namespace keno
