#include "command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <span>
#include <system_error>

#include "exit_status.h"
#include "facts/game_facts.h"
#include "platform/day_clock.h"
#include "platform/host/session_commands.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "text/prose.h"

namespace keno {
namespace fs = std::filesystem;
namespace {

// Which runs an option belongs to; --help shows the options under these headings.
enum class Group { Play, Window, Headless, Info };

struct GroupInfo {
    Group group;
    const char* heading;
};

constexpr GroupInfo kGroups[] = {
    {Group::Play, "Playing, in the window or headless:"},
    {Group::Window, "In the window:"},
    {Group::Headless, "Headless: no window and no sound, a virtual clock, input from a script:"},
    {Group::Info, "Information:"},
};

// The whole text as a number from min to max, or nothing: digits with at most a leading minus,
// no blanks, no plus sign, nothing after them.
std::optional<long> WholeNumber(const std::string& text, long min, long max) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

long Number(const std::string& option, const std::string& text, long min, long max) {
    const std::optional<long> value = WholeNumber(text, min, max);
    if (!value)
        throw UsageError{option + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'"};
    return *value;
}

// The number of buttons goes into the driver's 16-bit BX as it stands, so -1 is FFFFh.
MouseSetup Mouse(const std::string& value) {
    if (value == "none") return {false, false, 0};
    if (value == "absent") return {true, false, 0};
    const std::optional<long> buttons = WholeNumber(value, -32768, 65535);
    if (!buttons) throw UsageError{"--mouse takes none, absent or a number of buttons, not '" + value + "'"};
    return {true, true, static_cast<int16_t>(static_cast<uint16_t>(*buttons))};
}

int64_t Clock(const std::string& value) {
    int64_t hundredths = 0;
    if (!ParseHundredths(value, hundredths) || hundredths >= kHundredthsPerDay)
        throw UsageError{"--clock takes seconds after midnight (0 to 86399.99), not '" + value + "'"};
    return hundredths;
}

// "1 to 10": a range of the game's counts, as the messages name it.
std::string OneTo(int most) { return "1 to " + std::to_string(most); }

// 1 to 10 different numbers from 1 to 80, separated by commas.
std::vector<int> Picks(const std::string& value) {
    auto refuse = [&](const std::string& why) {
        throw UsageError{"--picks takes " + OneTo(kMaxPicks) + " different numbers from " + OneTo(kBoardNumbers) +
                         ", separated by commas: " + why};
    };
    if (value.empty()) refuse("none given");
    std::vector<int> picks;
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos) end = value.size();
        const std::string item = value.substr(start, end - start);
        const std::optional<long> n = WholeNumber(item, 1, kBoardNumbers);
        if (!n) refuse("'" + item + "' is not a number from " + OneTo(kBoardNumbers));
        if (std::find(picks.begin(), picks.end(), *n) != picks.end()) refuse(item + " is given twice");
        picks.push_back(static_cast<int>(*n));
        if (std::ssize(picks) > kMaxPicks) refuse("more than " + std::to_string(kMaxPicks) + " numbers");
        start = end + 1;
    }
    return picks;
}

void SetAction(Options& o, Options::Action action) {
    if (o.action != Options::Action::Play && o.action != action)
        throw UsageError{"--help, --version and --odds go one at a time"};
    o.action = action;
}

struct OptionInfo {
    const char* name;
    const char* value;  // what follows the option, or nullptr for a flag
    Group group;
    std::string help;
    void (*apply)(Options& o, const std::string& value);
};

// Departure: the game had no command line. These options serve the desktop, tests and tools;
// with none given it plays as it always did, its picks file in the working directory.
const OptionInfo kOptions[] = {
    {"--dir", "DIR", Group::Play,
     std::string("the folder of the saved picks file ") + kPicksFile +
         " (default: the working directory); made at the first save if missing (a link to a"
         " missing folder is refused)",
     [](Options& o, const std::string& v) {
         o.setup.directory = v;
         o.directory_given = true;
         o.desktop.screenshot_dir = v;
     }},
    {"--mouse", "none|absent|N", Group::Play,
     "no mouse driver, a driver that finds no mouse, or a mouse with N buttons (default 2)",
     [](Options& o, const std::string& v) { o.setup.mouse = Mouse(v); }},
    {"--no-vga", nullptr, Group::Play, "the switch to the graphics page fails, as without VGA",
     [](Options& o, const std::string&) { o.setup.vga = false; }},
    {"--record", "FILE", Group::Play,
     "record the session into FILE to replay it (docs/recording.md); an existing FILE is kept and "
     "the recording takes the next free numbered name",
     [](Options& o, const std::string& v) { o.record = v; }},
    {"--replay", "FILE", Group::Play,
     "play a recording back: in the window in real time with its sound (any key stops it), or "
     "with --headless at full speed, checked against the recording's checkpoints and end; "
     "without --dir in a temporary folder of its own",
     [](Options& o, const std::string& v) { o.replay = v; }},
    {"--scale", "N", Group::Window,
     "the window's first size: N times 640 x 480, 1 to 8 (default: 2 where it fits)",
     [](Options& o, const std::string& v) { o.desktop.scale = static_cast<int>(Number("--scale", v, 1, 8)); }},
    {"--fullscreen", nullptr, Group::Window, "start in full screen (F11 or Alt+Enter toggles it)",
     [](Options& o, const std::string&) { o.desktop.fullscreen = true; }},
    {"--integer-scale", nullptr, Group::Window,
     "show the page at whole-number scales only, black around it (default: fill the window at 4:3)",
     [](Options& o, const std::string&) { o.desktop.integer_scale = true; }},
    {"--volume", "0..100", Group::Window, "the loudness of the tones, in percent (default 100)",
     [](Options& o, const std::string& v) { o.desktop.volume = static_cast<int>(Number("--volume", v, 0, 100)); }},
    {"--headless", nullptr, Group::Headless, "play headless; needs --script or --replay",
     [](Options& o, const std::string&) { o.headless = true; }},
    {"--script", "FILE", Group::Headless, "the input: key, type, click, wait, screenshot and state lines, and quickpick [N] and "
     "autoplay N [stop-at-win W] for the session around the game",
     [](Options& o, const std::string& v) { o.script = v; }},
    {"--clock", "T", Group::Headless,
     "the timer starts at T seconds after midnight, up to two decimals (default 43200)",
     [](Options& o, const std::string& v) { o.clock_hundredths = Clock(v); }},
    {"--screenshot", "PNG", Group::Headless, "at the end, the page as an indexed PNG with the VGA palette",
     [](Options& o, const std::string& v) { o.screenshot = v; }},
    {"--state", "JSON", Group::Headless, "at the end, every game field, the clock and the text grid",
     [](Options& o, const std::string& v) { o.state = v; }},
    {"--trace", "JSONL", Group::Headless, "every tone, beep and delivered input line, out at every input wait",
     [](Options& o, const std::string& v) { o.trace = v; }},
    {"--stats", "JSON", Group::Headless,
     "at the end, the session's statistics: its games, the credits, the catches and the return beside "
     "the odds of the game's own draw as played (docs/statistics.md); a replay gives its recording's",
     [](Options& o, const std::string& v) { o.stats = v; }},
    {"--odds", nullptr, Group::Info,
     "the exact chance and the pay of every winning number of hits, and the return to player",
     [](Options& o, const std::string&) { SetAction(o, Options::Action::Odds); }},
    {"--json", nullptr, Group::Info, "with --odds: the same as JSON",
     [](Options& o, const std::string&) { o.json = true; }},
    {"--picks", "N,N,...", Group::Info,
     "with --odds: for these " + OneTo(kMaxPicks) +
         " numbers, each number of hits in an ideal draw, in the first game of a session and in long play, "
         "and the catches the game's draw can never give",
     [](Options& o, const std::string& v) { o.picks = Picks(v); }},
    {"--help", nullptr, Group::Info, "this text", [](Options& o, const std::string&) { SetAction(o, Options::Action::Help); }},
    {"--version", nullptr, Group::Info, "the version",
     [](Options& o, const std::string&) { SetAction(o, Options::Action::Version); }},
};

const OptionInfo* Find(const std::string& name) {
    for (const OptionInfo& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// "--a", "--a and --b", "--a, --b and --c": the options of a group, for messages; --headless,
// which opens its group, is not among the options that go with it.
std::string NamesOf(Group group) {
    std::vector<std::string> names;
    for (const OptionInfo& option : kOptions)
        if (option.group == group && option.name != std::string("--headless")) names.push_back(option.name);
    return Listed(names);
}

// Refuses an output file the run could not write: its folder missing, a folder in its place,
// no right to write there. Leaves nothing behind that was not there before.
// Departure: a symbolic link is checked, and later written, through to the file it names,
// even one that does not exist yet; the link itself is never removed or replaced.
// A `numbered` output (the recording) never writes over a file that exists: it takes the next
// free name when it is made. So a file there is not tried, and one that another run makes in
// the moment of the check (the check's own file, or its recording) is left to it, so that
// runs started at once each get a name of their own.
void CheckWritable(const char* option, const fs::path& file, bool numbered) {
    auto refuse = [&](const std::string& why) {
        throw UsageError{std::string("cannot write ") + option + " " + file.string() + ": " + why};
    };
    std::error_code ec;
    const fs::path target = FollowLinks(file, ec);
    if (ec) refuse(ec.message());
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) refuse("it is a directory");
    // A pipe or a device is taken as it is: opening it here could block or consume it.
    if (fs::exists(status) && !fs::is_regular_file(status)) return;
    const bool made = !fs::exists(status);
    if (numbered && !made) return;
    const int fd = ::open(target.c_str(), O_WRONLY | (made ? O_CREAT | O_EXCL : 0) | O_CLOEXEC, 0666);
    if (fd < 0 && numbered && errno == EEXIST) return;
    if (fd < 0) refuse(std::generic_category().message(errno));
    ::close(fd);
    if (made) ::unlink(target.c_str());
}

using Given = std::array<bool, std::size(kGroups)>;  // which groups the command line used

void CheckCombination(const Options& o, const Given& given) {
    auto used = [&](Group g) { return given[static_cast<int>(g)]; };
    if (o.action != Options::Action::Play && (used(Group::Play) || used(Group::Window) || used(Group::Headless)))
        throw UsageError{"--help, --version and --odds take no other options (--odds takes --json and --picks)"};
    if (o.json && o.action != Options::Action::Odds) throw UsageError{"--json goes with --odds"};
    if (!o.picks.empty() && o.action != Options::Action::Odds) throw UsageError{"--picks goes with --odds"};
    if (o.headless && !o.script && !o.replay) throw UsageError{"--headless needs --script FILE or --replay FILE"};
    if (o.script && o.replay) throw UsageError{"--script and --replay go one at a time"};
    if (o.record && o.replay) throw UsageError{"--record and --replay go one at a time"};
    if (!o.headless && used(Group::Headless)) throw UsageError{NamesOf(Group::Headless) + " go with --headless"};
    if (o.headless && used(Group::Window))
        throw UsageError{NamesOf(Group::Window) + " go with the window, not --headless"};
}

// Departure: --dir names a folder or where one can be made: not "" (which would read the
// working directory's picks and fail every save), nor a path through a file, a loop of links
// or a link to nothing. The folder is made at the first save, but never where a dangling link
// points: that is a folder elsewhere (on a drive not mounted, say), which a save must not make.
void CheckDirectory(const fs::path& directory) {
    if (directory.empty()) throw UsageError{"--dir takes a folder, not ''"};
    const auto refuse = [&](const fs::path& part, const std::string& why) {
        throw UsageError{"--dir " + directory.string() + ": " + part.string() + " " + why};
    };
    std::error_code ec;
    std::optional<fs::path> looped;  // the shortest part of the path whose links loop
    for (fs::path p = directory; !p.empty(); p = p.parent_path()) {
        const fs::file_type type = fs::status(p, ec).type();
        if (ec.value() == ELOOP) {
            looped = p;
        } else if (looped) {
            break;
        } else if (type == fs::file_type::not_found) {
            if (fs::is_symlink(fs::symlink_status(p, ec)))
                refuse(p, "is a link to " + FollowLinks(p, ec).string() + ", which is missing");
        } else if (type == fs::file_type::directory || type == fs::file_type::unknown) {
            break;
        } else {
            throw UsageError{"--dir " + directory.string() + ": " + (p == directory ? "" : p.string() + " is ") +
                             "not a directory"};
        }
        if (p == p.parent_path()) break;
    }
    if (looped) refuse(*looped, LinkLoopText());
}

// A file the run reads or writes, as a message names it.
struct RunFile {
    std::string name;
    fs::path path;
    // The picks file's folder: the game finds the file by its name without regard to case,
    // so any name of that folder that matches it is the picks file, made yet or not.
    std::optional<fs::path> folder{};
};

bool IsRunFile(const fs::path& file, const RunFile& f) {
    return SameFile(file, f.path) || (f.folder && NamedInFolder(file, *f.folder, kPicksFile));
}

// Departure: an output that is the script, the picks file or another output (by device and
// inode, by its resolved path before it exists, or for the picks file by its name in any case)
// is refused, where it would have been written over it. A device or a pipe holds nothing to
// write over: outputs may share /dev/null or standard output.
const RunFile* SameAs(const fs::path& output, const std::vector<RunFile>& files) {
    std::error_code ec;
    const fs::file_status status = fs::status(output, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return nullptr;
    for (const RunFile& f : files)
        if (IsRunFile(output, f)) return &f;
    return nullptr;
}

RunFile PicksFile(const Options& o) {
    return {"the picks file", TextFiles(o.setup.directory).Resolve(kPicksFile), o.setup.directory};
}

// The script or the recording played back, and the picks file (found in its folder by the
// caller: finding it reads the folder).
std::vector<RunFile> Inputs(const Options& o, RunFile picks) {
    std::vector<RunFile> files;
    if (o.script) files.push_back({"the script", *o.script});
    if (o.replay) files.push_back({"the recording played back", *o.replay});
    files.push_back(std::move(picks));
    return files;
}

using NamedFile = std::pair<const char*, const std::optional<fs::path>&>;

void CheckPaths(const Options& o) {
    CheckDirectory(o.setup.directory);
    const NamedFile inputs[] = {{"--script", o.script}, {"--replay", o.replay}};
    const NamedFile outputs[] = {
        {"--screenshot", o.screenshot}, {"--state", o.state}, {"--trace", o.trace}, {"--stats", o.stats},
        {"--record", o.record}};
    for (const auto& named : {std::span<const NamedFile>(inputs), std::span<const NamedFile>(outputs)})
        for (const auto& [option, file] : named)
            if (file && file->empty()) throw UsageError{std::string(option) + " takes a file name, not ''"};
    // Departure: a script or a recording that is the picks file, which the game saves over, is
    // refused; without --dir a replay saves into a folder of its own. Outputs are still kept
    // off the working directory's picks file.
    const RunFile picks = PicksFile(o);
    for (const auto& [option, file] : inputs)
        if (file && (o.directory_given || !o.replay) && IsRunFile(*file, picks))
            throw UsageError{std::string(option) + " " + file->string() +
                             ": it is the picks file, which the game saves over"};
    std::vector<RunFile> files = Inputs(o, picks);
    for (const auto& [option, file] : outputs) {
        if (!file) continue;
        if (const RunFile* same = SameAs(*file, files))
            throw UsageError{std::string("cannot write ") + option + " " + file->string() + ": it is " + same->name};
        files.push_back({std::string(option) + " " + file->string(), *file});
    }
    for (const auto& [option, file] : outputs)
        if (file) CheckWritable(option, *file, &file == &o.record);
}

}  // namespace

std::optional<std::string> ScriptOutputClash(const Options& o, const std::vector<ScriptOutput>& outputs) {
    if (outputs.empty()) return std::nullopt;
    std::vector<RunFile> files = Inputs(o, PicksFile(o));
    for (const auto& output : {o.screenshot, o.state, o.trace, o.stats, o.record})
        if (output) files.push_back({"an output of the command line", *output});
    for (const ScriptOutput& output : outputs)
        if (const RunFile* same = SameAs(output.file, files))
            return "script line " + std::to_string(output.line_number) + ": cannot write " + output.file.string() +
                   ": it is " + same->name;
    return std::nullopt;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    Given given{};
    std::vector<const OptionInfo*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionInfo* option = Find(args[i]);
        if (!option) throw UsageError{"unknown option '" + args[i] + "'"};
        // Departure: an option given twice is refused, where the later one would silently win.
        if (std::find(seen.begin(), seen.end(), option) != seen.end()) throw UsageError{args[i] + " given twice"};
        seen.push_back(option);
        if (option->value && i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
        option->apply(o, option->value ? args[++i] : "");
        given[static_cast<int>(option->group)] = true;
    }
    CheckCombination(o, given);
    for (const char* setup : {"--mouse", "--no-vga", "--clock"})
        if (o.replay && std::find(args.begin(), args.end(), setup) != args.end())
            throw UsageError{std::string("--replay takes the mouse, the VGA and the clock from the recording, not ") +
                             setup};
    CheckPaths(o);
    return o;
}

std::string UsageText() {
    return "usage: keno [OPTION]...                              play in a window\n"
           "       keno --headless --script FILE [OPTION]...     play from a script\n"
           "       keno [--headless] --replay FILE [OPTION]...   play a recording back\n"
           "       keno --odds [--picks N,N,...] [--json] | --help | --version\n";
}

std::string HelpText() {
    constexpr std::size_t kHelpColumn = 24, kWidth = 79;
    std::string text = UsageText() + "\nPick " + OneTo(kMaxPicks) + " of the " + std::to_string(kBoardNumbers) +
                       " numbers, bet " + OneTo(kMaxBet) + " credits, and watch " + std::to_string(kDrawCount) +
                       " of them drawn.\n";
    for (const GroupInfo& g : kGroups) {
        text += std::string("\n") + g.heading + "\n";
        for (const OptionInfo& option : kOptions) {
            if (option.group != g.group) continue;
            std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
            left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                                   : "\n" + std::string(kHelpColumn, ' ');
            text += left + Wrapped(option.help, kWidth, kHelpColumn);
        }
    }
    text += "\nThe session's keys in the window (the game never sees them):\n";
    for (const SessionKey& key : kSessionKeys) {
        const std::string left = "  " + std::string(key.name);
        text += left + std::string(kHelpColumn - left.size(), ' ') + Wrapped(key.help, kWidth, kHelpColumn);
    }
    text += "\nExit status:\n";
    for (const ExitStatusInfo& s : kExitStatuses) {
        std::string number = std::to_string(ToInt(s.status));
        text += "  " + number + std::string(6 - number.size(), ' ') + Wrapped(s.meaning, kWidth, 8);
    }
    return text;
}

std::string VersionText() { return std::string("keno ") + KENO_VERSION + "\n"; }

}  // namespace keno
